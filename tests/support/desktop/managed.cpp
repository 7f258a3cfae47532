// A desktop with a window manager (openbox on the Windows check's, say). It
// takes each new window on in its own time, puts it in a frame, places the
// frame where the window asks to go, and gives the keyboard focus to the
// window it is asked to activate (_NET_ACTIVE_WINDOW), as a taskbar asks.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop.h"

namespace testsupport {

namespace {

class ManagedDesktop : public Desktop {
  public:
    using Desktop::Desktop;

    void place(Window window, int left, int top, std::chrono::milliseconds deadline) override {
        const auto end = std::chrono::steady_clock::now() + deadline;
        // The window manager states the frame's edges once it has taken the
        // window on.
        std::vector<long> frame;
        while ((frame = cardinals(window, "_NET_FRAME_EXTENTS")).size() < 4) {
            waitOrThrow(end, "the window manager did not take the window on (no frame extents)");
        }
        x_.moveWindow(window, left, top);
        // By the window's gravity (ICCCM 4.1.2.3): north-west, the default,
        // puts the frame's corner there, and the window inside its left and
        // top edges; static puts the window itself there.
        const int frameLeft = static_cast<int>(frame[0]), frameTop = static_cast<int>(frame[2]);
        waitUntilAt(window, {{left + frameLeft, top + frameTop}, {left, top}}, end);
    }

    void focus(Window window, std::chrono::milliseconds deadline) override {
        const auto end = std::chrono::steady_clock::now() + deadline;
        // Taken on once the window manager has given it a desktop.
        while (cardinals(window, "_NET_WM_DESKTOP").empty()) {
            waitOrThrow(end, "the window manager did not take the window on (no desktop)");
        }
        Display* display = x_.display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user
        event.xclient.data.l[1] = static_cast<long>(x_.serverTime());
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
        while (!hasFocus(window)) {
            waitOrThrow(end, "the window manager did not give the window the focus");
        }
    }

  private:
    // The window's property of 32-bit numbers; empty when it has none.
    std::vector<long> cardinals(Window window, const char* name) {
        const ToleratedErrors windowMayHaveGone(x_.display());
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_.display(), window, XInternAtom(x_.display(), name, False), 0, 16,
                           False, XA_CARDINAL, &type, &format, &items, &left, &data);
        std::vector<long> values;
        if (data != nullptr && format == 32) {
            const long* numbers = reinterpret_cast<const long*>(data);
            values.assign(numbers, numbers + items);
        }
        XFree(data);
        return values;
    }

    static void waitOrThrow(std::chrono::steady_clock::time_point end, const char* failure) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error(failure);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

} // namespace

std::unique_ptr<Desktop> managedDesktop(XSession& x) {
    return std::make_unique<ManagedDesktop>(x);
}

} // namespace testsupport
