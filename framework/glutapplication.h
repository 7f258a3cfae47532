#pragma once

// Base class of a one-window GLUT program: GLUT's object-less callbacks are
// turned into virtual member functions of the one live application.
class GlutApplication {
  public:
    GlutApplication();
    virtual ~GlutApplication();
    GlutApplication(const GlutApplication&) = delete;
    GlutApplication& operator=(const GlutApplication&) = delete;

    virtual void init();
    virtual void display() = 0;
    virtual void reshape(unsigned int width, unsigned int height) = 0;
    virtual void mousePressed(bool notLeftButton, int x, int y);
    virtual void mouseMoved(int x, int y);
    virtual void dragged(double dx, double dy);
    virtual void keyPressed(unsigned char key);
    virtual void idle();

    // Opens the window and calls init(), then hands control to GLUT's main
    // loop, which never returns.
    void run(const char* title, bool doubleBuffered, int width, int height);

    // The part of run() before init(): initialises GLUT, creates and shows the
    // window and registers the bridges. A caller that drives the event loop
    // itself (glutMainLoopEvent) starts here. Once per process.
    void openWindow(const char* title, bool doubleBuffered, int width, int height);

    void swapBuffers();
};

// The one live application, reached by the bridges; null when there is none.
extern GlutApplication* currentApplication;

// Last pointer position seen by a press or a drag step, y measured upwards
// from the window's bottom edge.
extern int lastMouseX;
extern int lastMouseY;

// The bridges that openWindow() registers with GLUT.
void displayCallback();
void reshapeCallback(int width, int height);
void mouseCallback(int button, int state, int x, int y);
void motionCallback(int x, int y);
void passiveMotionCallback(int x, int y);
void keyboardCallback(unsigned char key, int x, int y);
void idleCallback();
