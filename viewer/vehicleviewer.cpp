// Rendering set-up, projection and the composition of a frame.

#include "vehicleviewer.h"

#include <GL/glu.h>

void VehicleViewer::init() {
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat lightDirection[] = {1.0f, 1.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // Issued before the camera is loaded, so the light stays fixed in eye space.
    glLightfv(GL_LIGHT0, GL_POSITION, lightDirection);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);

    loadView();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void VehicleViewer::reshape(unsigned int width, unsigned int height) {
    if (width == 0 || height == 0) {
        return;
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / height, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

void VehicleViewer::display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (showAxes) {
        glBegin(GL_LINES);
        glColor3d(1.0, 0.0, 0.0);
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3d(3.0, 0.0, 0.0);
        glColor3d(0.0, 1.0, 0.0);
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3d(0.0, 3.0, 0.0);
        glColor3d(0.0, 0.0, 1.0);
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3d(0.0, 0.0, 3.0);
        glEnd();
    }

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(-0.5f, 0.0f, 0.0f);
    drawVehicle();
    glPopMatrix();

    // The ground slab, its top face at y = -0.25 where the tyres touch it.
    glPushMatrix();
    glColor3f(0.5f, 0.8f, 0.5f);
    glTranslatef(0.0f, -0.3f, 0.0f);
    glScalef(2.5f, 0.1f, 2.0f);
    drawBox();
    glPopMatrix();

    swapBuffers();
}
