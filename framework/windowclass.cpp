#include "windowclass.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

void setWindowClass(char* name) {
    // The window is reached through its GL context: GLUT has just made it
    // current, and gives no other way to its X drawable.
    XClassHint hint{name, name};
    XSetClassHint(glXGetCurrentDisplay(), glXGetCurrentDrawable(), &hint);
}
