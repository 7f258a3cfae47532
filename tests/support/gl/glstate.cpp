/*
 * Puts the GL state that tests look at into a known condition, and reads back matrices and the
 * model-view stack depth.
 */
#include "glstate.h"

#include <GL/gl.h>

namespace testsupport {

void resetGlState() {
    for (GLenum cap :
         {GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_CULL_FACE}) {
        glDisable(cap);
    }
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat alongZ[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
    // GL transforms a light's position by the model-view matrix current at the call, so the
    // identity is loaded before GL_POSITION is set.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, alongZ);
    // Not GL's default, and harmless when enabled before it is set again.
    glColorMaterial(GL_BACK, GL_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Drains errors left by earlier code, so that a later check does not report them.
    while (glGetError() != GL_NO_ERROR) {
    }
}

Matrix currentMatrix(unsigned int which) {
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

int modelViewDepth() {
    // A depth of 1 means that nothing is pushed.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

} // namespace testsupport
