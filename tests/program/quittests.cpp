// The real viewer ends on its quit keys, at once, and on its close button,
// with status 0.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "driver/viewerdriver.h"

namespace {

using namespace testsupport;

class QuitTest : public testing::TestWithParam<char> {};

TEST_P(QuitTest, EndsTheProgramWithStatusZero) {
    ViewerDriver viewer;
    viewer.type(GetParam());
    const auto typed = std::chrono::steady_clock::now();
    const std::optional<int> status = viewer.process.waitForExit(timing().quit);
    if (viewer.process.running()) {
        // Given the time slow work gets, it shows a quit held up from one that hangs.
        viewer.process.waitForExit();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - typed);
        FAIL() << "the viewer was still running " << timing().quit.count() << " ms after the key; "
               << waited.count() << " ms after it: " << viewer.process.howItEnded();
    }
    EXPECT_EQ(status, 0) << "the viewer " << viewer.process.howItEnded();
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitTest, testing::Values('q', char(27)),
                         [](const testing::TestParamInfo<char>& info) {
                             return info.param == 'q' ? std::string("q") : std::string("Esc");
                         });

TEST(CloseButton, EndsTheProgramWithStatusZero) {
    ViewerDriver viewer;
    viewer.x.closeWindow(viewer.window);
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
}

} // namespace
