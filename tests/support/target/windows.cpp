// The Windows build, run under Wine on the test's X server: Wine opens the X
// display and turns X's events into Windows' messages, in its own way.

#include "target.h"

namespace testsupport {

Target windowsTarget(std::vector<std::string> command) {
    return {
        .name = "the Windows viewer under Wine",
        .command = std::move(command),
        // Wine names every window after its program file.
        .windowClass = "scooter-viewer.exe/scooter-viewer.exe",
        // The X display is Wine's to open, not the toolkit's: all the toolkit
        // sees is that it cannot make its window.
        .noDisplayMessage = "freeglut (scooter-viewer): Failed to create a window",
        // On Windows, buttons 4 and 5 are the wheel's: each press is a click
        // of it, and it cannot be held.
        .heldButtons = 3,
        // Wine turns X's events into messages in its own time: it places a
        // pointer event in the window as the window is when it reads the
        // event, not as it was when the event came; and it keeps the buttons'
        // state in its server, which outlives each program, so a release that
        // a viewer ended too soon never took in would leave the button down
        // for the next one. So each press, release and resize is let in
        // before more input comes.
        .framesToTakeInInput = 2,
    };
}

} // namespace testsupport
