/*
 * Opens a single GLUT window and ties GLUT's plain-function callbacks to an application object.
 * The constructor publishes the object in currentApplication, which the callbacks use to find it.
 * run() calls openWindow(), then init(), then the main loop, so an override of init() can already
 * make GL calls. The empty defaults let a subclass override only the events it needs.
 */
#include "glutapplication.h"

#include <GL/glut.h>

#include "platform.h"

GlutApplication* currentApplication = nullptr;
int lastMouseX = 0;
int lastMouseY = 0;

GlutApplication::GlutApplication() {
    currentApplication = this;
}

GlutApplication::~GlutApplication() {
    currentApplication = nullptr;
}

void GlutApplication::init() {}
void GlutApplication::mousePressed(bool, int, int) {}
void GlutApplication::mouseMoved(int, int) {}
void GlutApplication::dragged(double, double) {}
void GlutApplication::keyPressed(unsigned char) {}
void GlutApplication::idle() {}

void GlutApplication::run(const char* title, bool doubleBuffered, int width, int height) {
    openWindow(title, doubleBuffered, width, height);
    init();
    glutMainLoop();
}

void GlutApplication::openWindow(const char* title, bool doubleBuffered, int width, int height) {
    protectStandardStreams();

    // freeglut needs its initialisation call first. It gets the program's
    // name alone, which its messages then start with; no option is parsed.
    prepareToolkit();
    char* name = programName();
    int argc = 1;
    // glutInit() takes the count by address and may change it, so it gets locals, with the closing
    // null that main()'s argv has.
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);

    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH | (doubleBuffered ? GLUT_DOUBLE : GLUT_SINGLE));
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
    // Needs the window current, as glutCreateWindow() has just left it.
    identifyWindow(name);

    glutDisplayFunc(displayCallback);
    glutReshapeFunc(reshapeCallback);
    glutMouseFunc(mouseCallback);
    glutMotionFunc(motionCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutKeyboardFunc(keyboardCallback);
    glutIdleFunc(idleCallback);

    glutShowWindow();
}

void GlutApplication::swapBuffers() {
    glutSwapBuffers();
}
