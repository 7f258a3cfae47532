// The free functions GLUT calls; each reaches the one live application.

#include <GL/glut.h>

#include <iostream>

#include "glutapplication.h"

namespace {

// The buttons pressed and not yet released, one bit each.
unsigned int heldButtons = 0;

// GLUT counts y downwards from the top edge; the application gets it upwards
// from the bottom edge.
int flipY(int y) {
    return glutGet(GLUT_WINDOW_HEIGHT) - y;
}

void traceDrag(double dx, double dy) {
    std::cout << "Dragging the line: " << dx << "/" << dy << std::endl;
    // A line nobody can take (closed pipe, full device) is lost; the next
    // one is tried afresh.
    std::cout.clear();
}

} // namespace

void displayCallback() {
    currentApplication->display();
}

void reshapeCallback(int width, int height) {
    currentApplication->reshape(static_cast<unsigned int>(width),
                                static_cast<unsigned int>(height));
}

void mouseCallback(int button, int state, int x, int y) {
    const unsigned int bit = button >= 0 && button < 32 ? 1u << button : 0u;
    if (state != GLUT_DOWN) {
        heldButtons &= ~bit;
        return;
    }
    heldButtons |= bit;
    const int flippedY = flipY(y);
    currentApplication->mousePressed(button != GLUT_LEFT_BUTTON, x, flippedY);
    lastMouseX = x;
    lastMouseY = flippedY;
}

void motionCallback(int x, int y) {
    const int flippedY = flipY(y);
    const double rawDx = x - lastMouseX;
    const double rawDy = flippedY - lastMouseY;
    currentApplication->mouseMoved(x, flippedY);

    const double dx = rawDx * (1.0 / 102.0);
    const double dy = rawDy * (1.0 / 103.0);
    traceDrag(dx, dy);
    currentApplication->dragged(dx, dy);

    lastMouseX = x;
    lastMouseY = flippedY;
}

// freeglut 3.4 on big-endian machines loses the button state of XInput2
// motion and reports a drag as motion with no button held.
void passiveMotionCallback(int x, int y) {
    if (heldButtons != 0) {
        motionCallback(x, y);
    }
}

void keyboardCallback(unsigned char key, int, int) {
    currentApplication->keyPressed(key);
}

void idleCallback() {
    currentApplication->idle();
}
