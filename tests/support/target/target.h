#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The program the tests run: what is the same for every build of the viewer
// stands in the tests; what legitimately differs between builds stands here,
// in one table, each entry with its reason in the file of its build. The
// tests ask viewerTarget(), and none of them asks which build it is.
struct Target {
    const char* name; // for messages
    // The command that starts the viewer: its program file, and what runs
    // it where this system cannot by itself.
    std::vector<std::string> command;
    // Its window's WM_CLASS, as "instance/class".
    const char* windowClass;
    // What it writes to standard error when it cannot open the X display.
    const char* noDisplayMessage;
    // Whether that message is the toolkit's own, which the documents quote
    // (facts/viewerfacts.h's openDisplayFailure), with the display's name
    // after it.
    bool noDisplayMessageNamesDisplay;
    // Buttons 1 to this one can be held down for a drag.
    unsigned int heldButtons;
    // Whether it may answer a resize with a size or place of its own, which
    // can reach the X server after the tests put the window back: the driver
    // then gives the window its size and place again until it keeps them.
    bool answersResizeLate;
    // The frames to let the viewer present around a press, a release or a
    // resize before more input comes: 0 where it takes each event in just as
    // the X server reports it.
    int framesToTakeInInput;
    // The signals of the documents' exit statuses (by name, without "SIG")
    // that reach it as Windows' Ctrl+C, for which a windowed program has no
    // console: after one it either runs on or ends with ctrlCStatus, in place
    // of the signal's status.
    std::vector<std::string> signalsAsCtrlC;
    int ctrlCStatus;
    // Whether it ends, with the toolkit's message and the no-window status,
    // when the display gives it no GL (no GLX, or indirect GLX refused);
    // else it runs on.
    bool endsWithoutGl;
    // Whether Caps Lock, left on as it ends, stays on for the next viewer
    // whatever the server says, until one started while it is on turns it
    // off.
    bool capsLockOutlivesItsRun;
};

// The build to test, chosen once: the program file that the environment
// variable SCOOTER_VIEWER names when it is set (an installed binary, or the
// Windows program, a file ending in .exe), else the executable this build
// made.
const Target& viewerTarget();

// The builds (native.cpp, windows.cpp), each given its program file.
Target nativeTarget(const std::string& program);
Target windowsTarget(const std::string& program);

} // namespace testsupport
