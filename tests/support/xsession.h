#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A window's pixels as read from the X server.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows from the top, three bytes a pixel

    struct Colour {
        int red, green, blue;
    };
    Colour at(int x, int y) const; // x from the left, y from the top
    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
    bool savePpm(const std::string& path) const;
};

// A client connection of the test's own to the X server, through which it
// finds windows, moves them as a window manager would, reads their pixels and
// sends real input with the XTest extension.
class XSession {
  public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The top-level window with this title, waited for up to the deadline;
    // 0 if none appeared.
    Window findWindow(const std::string& title,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10));
    std::string windowTitle(Window window);
    // The window's WM_CLASS as "instance/class"; empty when it has none.
    std::string windowClass(Window window);
    void windowGeometry(Window window, int& x, int& y, int& width, int& height);
    // Places the window's top-left corner at (x, y) on the screen and waits
    // until the server reports it there.
    void moveWindow(Window window, int x, int y);
    // Paints the window black from this connection: what shows there next
    // is the window's own drawing, not what an earlier window left on screen.
    void blacken(Window window);
    // Asks the window to close, as a window manager's close button does.
    void closeWindow(Window window);

    Picture grab(Window window);
    // A rectangle of the screen as it shows, whichever windows are there.
    Picture grabScreen(int x, int y, int width, int height);

    // Input, in root-window coordinates; every call is processed by the
    // server before it returns.
    void movePointer(int x, int y);
    void pressButton(unsigned int button);
    void releaseButton(unsigned int button);
    // Types the character's key, with Shift where the character needs it.
    void typeCharacter(char character);
    void typeKeysym(unsigned long keysym, bool shifted = false);

    Display* display() const {
        return display_;
    }

  private:
    Picture grabArea(Window window, int x, int y, int width, int height);

    Display* display_;
};
