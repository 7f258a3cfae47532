// A long run of frames, as the idle loop draws them.

#include <fstream>

#include "viewerfixture.h"

namespace {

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
    for (int i = 0; i < 2000; ++i) {
        frame();
    }
    const long afterTwoThousand = residentKilobytes();
    for (int i = 2000; i < 20000; ++i) {
        frame();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const long afterTwentyThousand = residentKilobytes();
    EXPECT_LE(afterTwentyThousand - afterTwoThousand, 1024)
        << afterTwoThousand << " kB after 2000 frames, " << afterTwentyThousand
        << " kB after 20000";
}

} // namespace
