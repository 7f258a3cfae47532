// A long run of frames, as the idle loop draws them.

#include <fstream>

#include "viewerfixture.h"

namespace {

using namespace testsupport;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER 1
#endif
#endif

TEST_F(ViewerTest, TwentyThousandFramesKeepTheMemoryFlat) {
#ifdef ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer keeps freed memory resident in its quarantine";
#endif
    startViewer();
    // A small viewport keeps the frames cheap; the drawing is the same.
    viewer->reshape(64, 64);
    viewer->spin = true;
    // A pass of the main loop, with a frame drawn whether or not the window
    // is visible; the window's events are handled now and then, so that they
    // do not pile up.
    int frames = 0;
    auto frame = [&frames] {
        if (++frames % 100 == 0) {
            pumpPendingEvents();
        }
        idleCallback();
        displayCallback();
    };
    // After a warm-up, two halves of 9,000 frames each. A leak grows the
    // memory in both; a one-off step (a driver's pool growing once) in one.
    long resident[3] = {};
    for (int i = 0; i < 20000; ++i) {
        if (i == 2000 || i == 11000) {
            resident[i == 2000 ? 0 : 1] = residentKilobytes();
        }
        frame();
    }
    resident[2] = residentKilobytes();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const long limit = 512; // kB a half: a leak of 57 bytes a frame passes it
    EXPECT_FALSE(resident[1] - resident[0] > limit && resident[2] - resident[1] > limit)
        << "the memory grew in both halves: " << resident[0] << " kB after 2,000 frames, "
        << resident[1] << " kB after 11,000, " << resident[2] << " kB after 20,000";
}

} // namespace
