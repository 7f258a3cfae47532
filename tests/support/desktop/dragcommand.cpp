// desktop-drag WINDOW LEFT TOP X Y: a person's drag on a window, for the
// scripts that check the documents. On the X server that DISPLAY names, it
// has the desktop put the window with its frame's corner at (LEFT, TOP), as
// the tests put theirs, and give it the keyboard focus; presses button 1 on
// the window's pixel (X, Y), counted from its top left wherever the desktop
// put it, and waits until the window's program has the press; moves the
// pointer by each "DX DY" line of standard input in turn; and lets go. Fails,
// saying why, if any of that cannot be done.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "desktop.h"
#include "driver/timing.h"

namespace {

long number(const char* text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (*text == '\0' || *end != '\0') {
        throw std::invalid_argument(std::string(what) + " '" + text + "' is not a number");
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    using namespace testsupport;
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s WINDOW LEFT TOP X Y < MOVES\n", argv[0]);
        return 2;
    }
    try {
        const auto window = static_cast<Window>(number(argv[1], "the window"));
        const auto left = static_cast<int>(number(argv[2], "the left edge"));
        const auto top = static_cast<int>(number(argv[3], "the top edge"));
        int x = static_cast<int>(number(argv[4], "the pixel's x"));
        int y = static_cast<int>(number(argv[5], "the pixel's y"));
        XSession session;
        const std::unique_ptr<Desktop> desktop = desktopOf(session);
        const Geometry at = desktop->place(window, left, top, timing().placement);
        desktop->focus(window, timing().focus);
        session.movePointer(at.x + x, at.y + y);
        desktop->press(window, 1, timing().events);
        for (int dx = 0, dy = 0; std::cin >> dx >> dy;) {
            x += dx;
            y += dy;
            session.movePointer(at.x + x, at.y + y);
        }
        session.releaseButton(1);
        if (!std::cin.eof()) {
            throw std::invalid_argument("a line of the moves is not \"DX DY\"");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
