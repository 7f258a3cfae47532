#include "viewerdriver.h"

#include <stdexcept>
#include <thread>

#include "sceneprojection.h"

ViewerDriver::ViewerDriver(ViewerProcess::Output output) : process(output) {
    window = x.findWindow("Velmora, Ivo Tarquel, 318466");
    if (window == 0) {
        throw std::runtime_error("the viewer's window did not appear (" + process.howItEnded() +
                                 ")");
    }
    // With no window manager the window opens partly off screen; move it
    // fully onto the screen, as a window manager would.
    x.moveWindow(window, windowX, windowY);
    pointAt(200, 200); // keyboard focus follows the pointer

    // Every test starts from a frame of the viewer's own on screen: until it
    // draws, the window shows what earlier windows left there. The first
    // frame can take a while: with Mesa's shader cache cold, as on a new
    // machine, the viewer compiles its shaders first. So the window is
    // painted black, and the white background of the viewer's next frame
    // awaited in its corner.
    x.blacken(window);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isWhite(grab().at(2, 2))) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the viewer drew no frame (" + process.howItEnded() + ")");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ViewerDriver::pointAt(int px, int py) {
    pointerX_ = px;
    pointerY_ = py;
    x.movePointer(windowX + px, windowY + py);
}

void ViewerDriver::type(char key) {
    x.typeCharacter(key);
}

void ViewerDriver::drag(unsigned int button, int dx, int dy, int steps) {
    const int startX = pointerX_, startY = pointerY_;
    x.pressButton(button);
    for (int i = 1; i <= steps; ++i) {
        pointAt(startX + dx * i / steps, startY + dy * i / steps);
    }
    x.releaseButton(button);
}

Picture ViewerDriver::freeze() {
    type('r');
    return waitForStill();
}

Picture ViewerDriver::grab() {
    return x.grab(window);
}

bool ViewerDriver::waitForChange(const Picture& before, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (!(grab() == before)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Picture ViewerDriver::waitForStill(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    Picture last = grab();
    int unchanged = 0;
    while (unchanged < 3 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Picture next = grab();
        unchanged = next == last ? unchanged + 1 : 0;
        last = std::move(next);
    }
    return last;
}

std::string ViewerDriver::keep(const Picture& picture, const std::string& name) {
    const std::string path = std::string(PICTURE_DIR) + "/" + name + ".ppm";
    return picture.savePpm(path) ? "picture saved as " + path : "could not save " + path;
}
