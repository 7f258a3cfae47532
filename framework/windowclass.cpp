#include "windowclass.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <string>

void setWindowClass(const char* name) {
    // The window is reached through its GL context: GLUT has just made it
    // current, and gives no other way to its X drawable.
    std::string instance = name;
    std::string windowClass = name;
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(glXGetCurrentDisplay(), glXGetCurrentDrawable(), &hint);
}
