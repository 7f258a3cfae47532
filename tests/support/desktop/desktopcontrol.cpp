// desktop-control: what the scripts ask of the desktop on the X server that
// DISPLAY names, done as the tests do it (desktop.h), so that no script
// speaks a window manager's protocol. Each deadline is one of the tests'
// (driver/timing.h), scaled by TEST_TIME_FACTOR.
//   wait-for-manager PID   waits until a window manager manages the screen;
//       fails at once should the process PID (the window manager) end first
//   viewer-window [PID]    waits for the viewer's window and prints its id;
//       fails at once should the process PID (the viewer) end first
//   class WINDOW           prints the window's WM_CLASS, as "instance/class"
//   focus WINDOW           gives the window the keyboard focus, as a person would
//   quit WINDOW            focuses the window, types q and waits until it has gone
//   drag WINDOW            drags with button 1 from the window's middle through
//       the documents' trace example (facts/viewerfacts.h), each press, move
//       and release let in as the build that SCOOTER_VIEWER names needs
//       (target/target.h), and prints the trace lines it should write
// Fails, saying why, if what it is asked cannot be done.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "desktop.h"
#include "driver/timing.h"
#include "facts/viewerfacts.h"
#include "target/target.h"

namespace {

using namespace testsupport;

long number(const char* text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (*text == '\0' || *end != '\0') {
        throw std::invalid_argument(std::string(what) + " '" + text + "' is not a number");
    }
    return value;
}

// Whether the process runs: one that has ended, waited for by its parent or
// not yet (a zombie), does not.
bool running(long process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name = line.rfind(')'); // the state follows the name, which may hold anything
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

std::string milliseconds(std::chrono::milliseconds deadline) {
    return std::to_string(deadline.count()) + " ms";
}

void waitForManager(XSession& session, long manager) {
    const auto deadline = timing().start;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!windowManagerRuns(session)) {
        if (!running(manager)) {
            throw std::runtime_error("the window manager, process " + std::to_string(manager) +
                                     ", ended before it managed the screen");
        }
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("no window manager managed the screen within " +
                                     milliseconds(deadline));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The viewer's window, once it is shown. A viewer process other than 0 is
// watched: the wait ends should it end.
Window viewerWindow(XSession& session, long viewer) {
    const auto stillRunning = [viewer] { return viewer == 0 || running(viewer); };
    const Window window = session.findWindow(viewerTitle, timing().start, stillRunning);
    if (window == 0 && !stillRunning()) {
        throw std::runtime_error("the viewer, process " + std::to_string(viewer) +
                                 ", ended before its window appeared");
    }
    if (window == 0) {
        throw std::runtime_error("the viewer's window did not appear within " +
                                 milliseconds(timing().start));
    }
    return window;
}

void quit(XSession& session, Desktop& desktop, Window window) {
    desktop.focus(window, timing().focus);
    session.typeCharacter('q');
    const auto end = std::chrono::steady_clock::now() + timing().exit;
    while (session.windowGeometry(window).width != 0) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the window was still there " + milliseconds(timing().exit) +
                                     " after q");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Presses button 1 in the middle of the window, moves through the documents'
// trace example and releases, as a person's hand would, letting the viewer
// present the frames its target needs to take in each change before the
// next (target/target.h says which and why). Returns the lines the viewer
// should have written.
std::string drag(XSession& session, Desktop& desktop, Window window) {
    const Geometry at = session.windowGeometry(window);
    if (at.width == 0) {
        throw std::runtime_error("the window to drag in has gone");
    }
    session.watchFrames(window);
    const auto letInputIn = [&session](const char* after) {
        const int frames = viewerTarget().framesToTakeInInput;
        if (frames > 0 && !session.waitForFrames(frames, timing().frame)) {
            throw std::runtime_error(std::string("the viewer presented no frame for ") +
                                     milliseconds(timing().frame) + " after " + after);
        }
    };
    int x = at.x + at.width / 2, y = at.y + at.height / 2;
    session.movePointer(x, y);
    letInputIn("the pointer was put in its window");
    desktop.press(window, 1, timing().events);
    letInputIn("the press");
    for (const PixelStep& step : traceExampleSteps) {
        x += step.dx;
        y += step.dy;
        session.movePointer(x, y);
        letInputIn("a move");
    }
    session.releaseButton(1);
    letInputIn("the release");
    std::string lines;
    for (const char* line : traceExampleLines) {
        lines += std::string(line) + "\n";
    }
    return lines;
}

// Does what the arguments ask; false if they ask for nothing it does.
bool run(int count, char** arguments) {
    const std::string command = count > 1 ? arguments[1] : "";
    if (command == "wait-for-manager" && count == 3) {
        const long manager = number(arguments[2], "the process");
        XSession session;
        waitForManager(session, manager);
    } else if (command == "viewer-window" && (count == 2 || count == 3)) {
        const long viewer = count == 3 ? number(arguments[2], "the process") : 0;
        XSession session;
        std::printf("%lu\n", viewerWindow(session, viewer));
    } else if (command == "class" && count == 3) {
        const auto window = static_cast<Window>(number(arguments[2], "the window"));
        XSession session;
        std::printf("%s\n", session.windowClass(window).c_str());
    } else if ((command == "focus" || command == "quit" || command == "drag") && count == 3) {
        const auto window = static_cast<Window>(number(arguments[2], "the window"));
        XSession session;
        const std::unique_ptr<Desktop> desktop = desktopOf(session);
        if (command == "focus") {
            desktop->focus(window, timing().focus);
        } else if (command == "drag") {
            std::fputs(drag(session, *desktop, window).c_str(), stdout);
        } else {
            quit(session, *desktop, window);
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (!run(argc, argv)) {
            std::fprintf(stderr,
                         "usage: %s wait-for-manager PID | viewer-window [PID] | class WINDOW | "
                         "focus WINDOW | quit WINDOW | drag WINDOW\n",
                         argv[0]);
            return 2;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
