// The viewer built for this system, run as it is or through an emulator.

#include "target.h"

namespace testsupport {

Target nativeTarget(const std::string& program) {
    return {
        .name = "the viewer",
        .command = {program},
        // What the desktop entry's StartupWMClass names.
        .windowClass = "scooter-viewer/scooter-viewer",
        .noDisplayMessage = "freeglut (scooter-viewer): failed to open display",
        // The toolkit opens the display itself, and quotes DISPLAY's value.
        .noDisplayMessageNamesDisplay = true,
        // The wheel's buttons, 4 and 5, too: X reports each press and release.
        .heldButtons = 5,
        // The toolkit takes the size the X server gives the window, and asks
        // for none of its own.
        .answersResizeLate = false,
        // Each event of the X server's carries where it happened, in the
        // window as it was then.
        .framesToTakeInInput = 0,
        // It catches no signal: each ends it as the system ends any program.
        .signalsAsCtrlC = {},
        .ctrlCStatus = 0, // none
        // The toolkit asks the display for GLX itself.
        .endsWithoutGl = true,
        // X gives each key event the server's modifiers, Caps Lock's too.
        .capsLockOutlivesItsRun = false,
    };
}

} // namespace testsupport
