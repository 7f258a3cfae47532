// Key commands, idle spin and drag rotation.

#include "vehicleviewer.h"

#include <GL/glut.h>

#include <cmath>

#include "platform.h"

void VehicleViewer::keyPressed(unsigned char key) {
    switch (key) {
    case 27:
    case 'q':
        quitProgram();
    case ' ':
        spin = !spin;
        break;
    case 'a':
        showAxes = !showAxes;
        break;
    case 'r':
        animate = !animate;
        break;
    case 'c':
        glEnable(GL_CULL_FACE);
        break;
    case 'n':
        glDisable(GL_CULL_FACE);
        break;
    case 'l':
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case 'f':
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    default:
        break;
    }
    glutPostRedisplay();
}

void VehicleViewer::idle() {
    if (spin) {
        turnScene(1.0);
    }
    glutPostRedisplay();
}

void VehicleViewer::dragged(double dx, double) {
    turnScene(dx * 20.0);
}

// Turns the scene about the vertical axis through the origin. The turn is
// accumulated here rather than in the single-precision matrix, whose rounding
// errors would otherwise pile up into a stretched, skewed scene.
void VehicleViewer::turnScene(double degrees) {
    sceneTurn = std::fmod(sceneTurn + degrees, 360.0);
    loadView();
}

// The model-view matrix between frames: the camera, then the scene's turn.
void VehicleViewer::loadView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 1.0, 3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotated(sceneTurn, 0.0, 1.0, 0.0);
}
