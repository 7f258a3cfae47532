// The real viewer ends on its quit keys and its close button, with status 0.

#include <gtest/gtest.h>

#include "driver/viewerdriver.h"

namespace {

using namespace testsupport;

class QuitTest : public testing::TestWithParam<char> {};

TEST_P(QuitTest, EndsTheProgramWithStatusZero) {
    ViewerDriver viewer;
    viewer.type(GetParam());
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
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
