// Says whether the GL driver normalises normals (GL_NORMALIZE) as the viewer
// needs: it lights a red square head-on with one white light, once for each
// of a few lengths of the square's normal, and reads the red drawn at its
// centre. Normalised, every length gives full red (255). Mesa's llvmpipe, in
// its JIT-compiled vertex code on 32-bit ARM, has divided by the squared length
// instead (128 for a normal of length 2, 25 for one of length 10).
//   lit-normals      prints what it measured, and exits 0 either way
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int size = 16;
constexpr float lengths[] = {1.0f, 2.0f, 10.0f};

int redAtCentreFor(float normalLength) {
    glClear(GL_COLOR_BUFFER_BIT);
    glNormal3f(0.0f, 0.0f, normalLength);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    GLubyte rgb[3] = {};
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return rgb[0];
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(size, size);
    const int window = glutCreateWindow("lit normals");
    // The back buffer is the driver's own, drawn and read without the window
    // being shown.
    glReadBuffer(GL_BACK);
    glViewport(0, 0, size, size);

    // Only diffuse light from a light straight ahead: red n.l, with l = (0, 0, 1).
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat red[] = {1.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat ahead[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_POSITION, ahead);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, red);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);

    bool normalised = true;
    std::printf("GL_NORMALIZE, %s: red lit head-on (255 when normalised):",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (const float length : lengths) {
        const int red = redAtCentreFor(length);
        std::printf(" normal of length %g: %d;", length, red);
        normalised = normalised && std::abs(red - 255) <= 2;
    }
    std::printf(" %s\n", normalised ? "normals are normalised"
                                    : "normals are NOT normalised (the driver's fault is there)");
    glutDestroyWindow(window);
    return 0;
}
