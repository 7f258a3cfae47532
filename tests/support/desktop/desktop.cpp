#include "desktop.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI2proto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

std::unique_ptr<Desktop> desktopOf(XSession& x) {
    return windowManagerRuns(x) ? managedDesktop(x) : bareDesktop(x);
}

bool windowManagerRuns(XSession& x) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x.display(), DefaultRootWindow(x.display()),
                       XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &left, &data);
    XFree(data);
    return type != None;
}

// The button presses that the X server sends to the program that made a
// window, seen through the RECORD extension on a connection of its own,
// which the recording takes up.
class Desktop::PressRecorder {
  public:
    PressRecorder(Display* control, Window window) : control_(control), window_(window) {
        int major = 0, minor = 0, event = 0, error = 0;
        if (!XRecordQueryVersion(control_, &major, &minor)) {
            throw std::runtime_error("the X server has no RECORD extension, through which the "
                                     "tests see a button press reach the window");
        }
        data_ = XOpenDisplay(DisplayString(control));
        if (data_ == nullptr) {
            throw std::runtime_error("cannot open a second connection to the X server, to see "
                                     "a button press reach the window through");
        }
        XQueryExtension(control_, "XInputExtension", &xinput_, &event, &error);
        // Any resource of a program names that program to RECORD. A program
        // that asked for XInput 2's events is sent those, as generic events,
        // in place of the core ones: both are recorded, in one range of
        // events (from two, this X server recorded only the first's).
        XRecordClientSpec program = window;
        XRecordRange* range = XRecordAllocRange();
        range->delivered_events = {ButtonPress, GenericEvent};
        context_ = XRecordCreateContext(control_, 0, &program, 1, &range, 1);
        XFree(range);
        XSync(control_, False);
        XRecordEnableContextAsync(data_, context_, &PressRecorder::take,
                                  reinterpret_cast<XPointer>(this));
        XFlush(data_);
    }

    ~PressRecorder() {
        XRecordDisableContext(control_, context_);
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
        XCloseDisplay(data_);
    }

    PressRecorder(const PressRecorder&) = delete;
    PressRecorder& operator=(const PressRecorder&) = delete;

    Window window() const {
        return window_;
    }

    // Forgets the presses seen so far.
    void clear() {
        takeWhatCame(0);
        pressed_.clear();
    }

    // Whether the program is sent a press of the button by the deadline.
    bool waitFor(unsigned int button, std::chrono::steady_clock::time_point end) {
        for (;;) {
            for (unsigned int seen : pressed_) {
                if (seen == button) {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            takeWhatCame(1);
        }
    }

  private:
    // Takes in what the server has recorded, waiting up to `milliseconds` for it.
    void takeWhatCame(int milliseconds) {
        pollfd ready{ConnectionNumber(data_), POLLIN, 0};
        poll(&ready, 1, milliseconds);
        XRecordProcessReplies(data_);
    }

    static void take(XPointer self, XRecordInterceptData* intercepted) {
        if (intercepted->category == XRecordFromServer) {
            reinterpret_cast<PressRecorder*>(self)->note(
                intercepted->data, intercepted->data_len * 4, intercepted->client_swapped);
        }
        XRecordFreeData(intercepted);
    }

    // Notes the button of an event sent, as it went on the wire (in the
    // program's byte order), if it is a press.
    void note(const unsigned char* wire, size_t size, bool swapped) {
        const auto native = [swapped](auto value) {
            if constexpr (sizeof value == 2) {
                return swapped ? static_cast<decltype(value)>(__builtin_bswap16(value)) : value;
            } else {
                return swapped ? static_cast<decltype(value)>(__builtin_bswap32(value)) : value;
            }
        };
        xEvent core;
        // Recorded only as far as a core event's 32 bytes go, past its button.
        xXIDeviceEvent extended{};
        const size_t extendedPart = offsetof(xXIDeviceEvent, detail) + sizeof extended.detail;
        if (size >= sizeof core && (wire[0] & 0x7f) == ButtonPress) {
            std::memcpy(&core, wire, sizeof core);
            pressed_.push_back(core.u.u.detail);
        } else if (size >= extendedPart && (wire[0] & 0x7f) == GenericEvent) {
            std::memcpy(&extended, wire, extendedPart);
            if (extended.extension == xinput_ && native(extended.evtype) == XI_ButtonPress) {
                pressed_.push_back(native(extended.detail));
            }
        }
    }

    Display* control_;
    Window window_;
    Display* data_ = nullptr;
    int xinput_ = 0; // the XInput extension's major opcode
    XRecordContext context_ = 0;
    std::vector<unsigned int> pressed_;
};

Desktop::Desktop(XSession& x) : x_(x) {}

Desktop::~Desktop() = default;

void Desktop::press(Window window, unsigned int button, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    if (!presses_ || presses_->window() != window) {
        presses_.reset();
        presses_ = std::make_unique<PressRecorder>(x_.display(), window);
    }
    presses_->clear();
    x_.pressButton(button);
    if (!presses_->waitFor(button, end)) {
        throw std::runtime_error("the press of button " + std::to_string(button) +
                                 " did not reach the window's program within " +
                                 std::to_string(deadline.count()) +
                                 " ms: is another window over it?");
    }
}

Geometry Desktop::waitUntilAt(Window window, int left, int top,
                              const std::function<std::vector<Corner>(const Geometry&)>& cornersOf,
                              std::chrono::steady_clock::time_point end) {
    Geometry at{}, last{};
    std::vector<Corner> corners;
    bool thereBefore = false;
    for (;;) {
        at = x_.windowGeometry(window);
        corners = cornersOf(at);
        bool there = false;
        for (Corner corner : corners) {
            there = there || (corner.x == left && corner.y == top);
        }
        // Seen there twice in a row, it is not on its way through.
        if (there && thereBefore && at.x == last.x && at.y == last.y) {
            return at;
        }
        if (std::chrono::steady_clock::now() > end) {
            break;
        }
        thereBefore = there;
        last = at;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string seen;
    for (Corner corner : corners) {
        seen += std::string(seen.empty() ? "" : ", ") + "(" + std::to_string(corner.x) + ", " +
                std::to_string(corner.y) + ")";
    }
    throw std::runtime_error("the window was put at (" + std::to_string(left) + ", " +
                             std::to_string(top) + "), but it is at (" + std::to_string(at.x) +
                             ", " + std::to_string(at.y) + "): the corners that count, its own " +
                             "and its frame's, are at " + seen);
}

bool Desktop::hasFocus(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display(), &focus, &revert);
    const ToleratedErrors windowsMayHaveGone(x_.display());
    for (Window w = focus; w != 0 && w != PointerRoot && w != DefaultRootWindow(x_.display());) {
        if (w == window) {
            return true;
        }
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x_.display(), w, &root, &parent, &children, &count)) {
            return false;
        }
        XFree(children);
        w = parent;
    }
    return false;
}

} // namespace testsupport
