#pragma once

#include <chrono>

namespace testsupport {

// Every deadline of the tests, in one place: of those that drive the viewer,
// and of those in the test process's own window. Each is a last resort,
// never a pace: a test waits for what it waits for and goes on as soon as it
// is there. All are scaled by the machine's time factor, TEST_TIME_FACTOR,
// which a slow or emulated machine sets, as it scales CTest's time-outs; the
// environment carries it in thousandths (TEST_TIME_FACTOR_THOUSANDTHS, 1000
// when unset).
struct Timing {
    // For the viewer to start: its window to appear, or, when it can have
    // none, its run to end. For the test's own window to appear, too.
    std::chrono::milliseconds start;
    // For its first frames, which a cold shader cache delays.
    std::chrono::milliseconds firstFrames;
    // For a frame, and for one that shows a change.
    std::chrono::milliseconds frame;
    std::chrono::milliseconds change;
    // For the picture to settle.
    std::chrono::milliseconds still;
    // For lines of standard output, and for the exit.
    std::chrono::milliseconds output;
    std::chrono::milliseconds exit;
    // For the viewer to end after a quit key, which ends it at once: a fifth
    // of the exit's, so that a quit that waits for anything first (a window
    // manager's answer, say) misses it.
    std::chrono::milliseconds quit;
    // For a window to be placed or resized, and to get the keyboard focus.
    std::chrono::milliseconds placement;
    std::chrono::milliseconds focus;
    // For the viewer to take in all of a storm of input.
    std::chrono::milliseconds catchUp;
    // For the test process's own window to handle its events: to be mapped,
    // shown whole, or given the input sent.
    std::chrono::milliseconds events;
};

// The deadlines for this run; throws if TEST_TIME_FACTOR_THOUSANDTHS is not
// a whole number above 0.
const Timing& timing();
// The deadlines for a machine of the time factor given.
Timing timingScaledBy(double factor);

} // namespace testsupport
