// The real viewer ends on its quit keys, with status 0.

#include <gtest/gtest.h>

#include "viewerdriver.h"

namespace {

class QuitTest : public testing::TestWithParam<char> {};

TEST_P(QuitTest, EndsTheProgramWithinASecondWithStatusZero) {
    ViewerDriver viewer;
    viewer.type(GetParam());
    EXPECT_EQ(viewer.process.waitForExit(std::chrono::seconds(1)), 0)
        << viewer.process.howItEnded();
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitTest, testing::Values('q', char(27)),
                         [](const testing::TestParamInfo<char>& info) {
                             return info.param == 'q' ? std::string("q") : std::string("Esc");
                         });

} // namespace
