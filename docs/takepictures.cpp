// Draws the README's pictures with the viewer's own set-up and frame, one
// frame at a time in a real window, and writes each as a PPM file: the
// opening view (the first frame), the first frame in wireframe, and one full
// steering swing sampled every eighth frame. Nothing depends on timing, so
// the same machine makes the same pictures every time.
//   take-pictures FOLDER

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

#include "vehiclemodel.h"
#include "vehicleviewer.h"
#include "x/pixelformat.h"

namespace {

constexpr int size = 400;
constexpr int framesPerSwing = 368; // -46 to +46 degrees and back, half a degree a frame
constexpr int framesPerSample = 8;

// The model's animation as it stands when the viewer starts.
void startAnimationAfresh() {
    wheelAngle = 0.0;
    steeringAngle = 0.0f;
    steeringStep = 0.5f;
}

// The window as the last swap presented it, read on GLUT's own connection
// to the X server, so that the swap's drawing is there before the read.
bool savePresentedFrame(const std::string& path) {
    Display* display = glXGetCurrentDisplay();
    XImage* image =
        XGetImage(display, glXGetCurrentDrawable(), 0, 0, size, size, AllPlanes, ZPixmap);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (image == nullptr || out == nullptr) {
        std::fprintf(stderr, "take-pictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", size, size);
    const ChannelMask red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {red.valueIn(pixel), green.valueIn(pixel),
                                          blue.valueIn(pixel)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    XDestroyImage(image);
    return std::fclose(out) == 0;
}

bool drawAndSave(VehicleViewer& viewer, const std::string& path) {
    viewer.display();
    glFinish();
    return savePresentedFrame(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: take-pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    VehicleViewer viewer;
    viewer.openWindow("Velmora, Ivo Tarquel, 318466", true, size, size);
    glutPositionWindow(100, 100); // wholly on the screen, where it can be read
    viewer.init();
    viewer.reshape(size, size);
    // Let the window be mapped and placed; what GLUT draws meanwhile is
    // undone by starting the animation afresh.
    for (int i = 0; i < 50; ++i) {
        glutMainLoopEvent();
    }
    XSync(glXGetCurrentDisplay(), False);

    startAnimationAfresh();
    bool saved = drawAndSave(viewer, folder + "/opening.ppm");

    startAnimationAfresh();
    viewer.keyPressed('l');
    saved = saved && drawAndSave(viewer, folder + "/wireframe.ppm");
    viewer.keyPressed('f');

    startAnimationAfresh();
    for (int frame = 0; saved && frame < framesPerSwing; ++frame) {
        viewer.display();
        if (frame % framesPerSample == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/swing-%03d.ppm", frame / framesPerSample);
            glFinish();
            saved = savePresentedFrame(folder + name);
        }
    }
    return saved ? 0 : 1;
}
