// The real viewer when it cannot open its window: the toolkit's message, which
// names the program, and a failing status.

#include <gtest/gtest.h>

#include "driver/viewerprocess.h"
#include "target/target.h"

namespace {

using namespace testsupport;

struct DisplayCase {
    const char* name;
    const char* display; // null: DISPLAY unset
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << "DISPLAY " << (c.display ? c.display : "unset");
}

class NoDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplayTest, FailsNamingTheProgramAndWritesNothingToStandardOutput) {
    ViewerProcess viewer = ViewerProcess::onDisplay(GetParam().display);
    const std::optional<int> status = viewer.waitForExit(timing().start);
    ASSERT_TRUE(status.has_value()) << "it did not end by itself: " << viewer.howItEnded();
    EXPECT_NE(*status, 0);
    const std::string errors = viewer.readErrors();
    EXPECT_NE(errors.find(viewerTarget().noDisplayMessage), std::string::npos) << errors;
    EXPECT_EQ(viewer.readLines(0), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         testing::Values(DisplayCase{"unset", nullptr},
                                         DisplayCase{"missing", ":987654"}),
                         [](const testing::TestParamInfo<DisplayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
