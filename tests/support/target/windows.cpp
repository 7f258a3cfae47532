// The Windows build, run under Wine on the test's X server: Wine opens the X
// display and turns X's events into Windows' messages, in its own way.
//
// Where Wine 10 (10.0, Debian 13) differs from Wine 8 (8.0, Debian 12), as
// measured on a 1280x1024 Xvfb on the managed desktop the Windows check uses:
// - It holds the window to Windows' tracking sizes: given a size outside
//   them, the viewer asks the X server for the nearest one itself (widths
//   below 115 became 115, above 1284 became 1284; 2000x2000 became
//   1284x1002), and that request can come after the tests have put the
//   window back, leaving it the wrong size, or once in a storm at (1, 300)
//   in place of (500, 300), so that input meant for it falls outside. The
//   driver lets the viewer answer first, then gives the window its size and
//   place again until it keeps them (answersResizeLate, below); with no
//   re-resize, the storm's traced steps added up to 2,181 pixels against the
//   -541 sent, and with the check but no re-resize the window was 115x1
//   after 1x1 and back. Wine 8 does not do this.
// - It turns a move or resize of the window under a still pointer into a
//   pointer motion, which the viewer traces as a drag step while a button is
//   held: a drag with a resize to 2000x2000 and back in it gave 5 trace
//   lines against Wine 8's 2. Over a resize and back, those motions add up to
//   nothing, so the traced steps still add up to the drag sent.

#include "target.h"

namespace testsupport {

Target windowsTarget(const std::string& program) {
    return {
        .name = "the Windows viewer under Wine",
        // Wine runs it.
        .command = {"wine", program},
        // Wine names every window after its program file.
        .windowClass = "scooter-viewer.exe/scooter-viewer.exe",
        // The X display is Wine's to open, not the toolkit's: all the toolkit
        // sees is that it cannot make its window.
        .noDisplayMessage = "freeglut (scooter-viewer): Failed to create a window",
        // So it names the window's title, not the display: "... Failed to
        // create a window (<title>)!", with DISPLAY unset or naming a display
        // that does not exist alike (Wine 8, status 1 both).
        .noDisplayMessageNamesDisplay = false,
        // On Windows, buttons 4 and 5 are the wheel's: each press is a click
        // of it, and it cannot be held.
        .heldButtons = 3,
        // Under Wine 10 it answers a resize to a size outside Windows'
        // tracking sizes with the nearest one, and may move the window, after
        // the window was put back (above).
        .answersResizeLate = true,
        // Wine turns X's events into messages in its own time: it places a
        // pointer event in the window as the window is when it reads the
        // event, not as it was when the event came; and it keeps the buttons'
        // state in its server, which outlives each program, so a release that
        // a viewer ended too soon never took in would leave the button down
        // for the next one; and Windows merges the pointer motions waiting in
        // a program's queue (with none let in, the trace example's two steps
        // came out as one line, in 5 runs of 5). So each press, release and
        // resize is let in before more input comes, and, from a script's
        // drag, each move.
        .framesToTakeInInput = 2,
        // Wine turns SIGINT into a Ctrl+C event for the program's console,
        // and a windowed program has none: on Wine 8 the viewer ran on for
        // 30 s after SIGINT, window and all; Wine 10 ended it with
        // STATUS_CONTROL_C_EXIT (0xC000013A), whose low byte, 58, is the
        // status a shell sees. SIGTERM ends it, with 143, on both.
        .signalsAsCtrlC = {"INT"},
        .ctrlCStatus = 58,
        // GLX is Wine's to ask for, not the toolkit's, which never sees it
        // fail. Measured on Wine 8: on an Xvfb started with -extension GLX
        // the window opens and stays black; with LIBGL_ALWAYS_INDIRECT=1 on
        // one that listens on TCP, no window appears in 20 s. Either way the
        // viewer runs on and writes nothing.
        .endsWithoutGl = false,
        // Wine keeps Caps Lock's state in its server, which outlives each
        // program, and each program's own starts off. Measured on Wine 8:
        // after a viewer ended by Esc with Caps Lock on, the next one, with
        // it off on the X server, took r as R; one started while it was on
        // took q as q. A viewer started while it is on and turning it off
        // leaves the next one as the server says.
        .capsLockOutlivesItsRun = true,
    };
}

} // namespace testsupport
