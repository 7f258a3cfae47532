#pragma once

#include <chrono>
#include <string>

#include "childprocess.h"
#include "xsession.h"

// The real viewer on the test's X server, its window placed on screen at a
// known spot with the pointer inside it, driven as a person would.
class ViewerDriver {
  public:
    static constexpr int windowX = 500;
    static constexpr int windowY = 300;

    explicit ViewerDriver(ViewerProcess::Output output = ViewerProcess::Output::pipe);

    // Puts the pointer on the window's pixel (x, y), counted from its top left.
    void pointAt(int x, int y);
    void type(char key);
    // Presses the button where the pointer is, moves by (dx, dy) in `steps`
    // equal motions, releases.
    void drag(unsigned int button, int dx, int dy, int steps);

    // Holds the animation still (key r) and returns the settled picture.
    Picture freeze();

    Picture grab();
    // Grabs until the picture differs from `before`, up to the deadline.
    bool waitForChange(const Picture& before,
                       std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Grabs until the picture has stayed the same over several grabs;
    // returns it.
    Picture waitForStill(std::chrono::milliseconds deadline = std::chrono::seconds(5));

    // Saves the picture beside the test log and says where.
    std::string keep(const Picture& picture, const std::string& name);

    ViewerProcess process;
    XSession x;
    Window window = 0;

  private:
    int pointerX_ = 0;
    int pointerY_ = 0;
};
