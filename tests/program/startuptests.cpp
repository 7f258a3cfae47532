// The real viewer when it cannot open its window: the toolkit's message, which
// names the program, and the documented status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver/viewerprocess.h"
#include "facts/viewerfacts.h"
#include "target/target.h"
#include "x/otherclient.h"

namespace {

using namespace testsupport;

struct DisplayCase {
    const char* name;
    bool set; // DISPLAY names a display that does not exist; else it is unset
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << "DISPLAY " << (c.set ? "naming a display that does not exist" : "unset");
}

class NoDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplayTest, FailsNamingTheProgramAndWritesNothingToStandardOutput) {
    // The documents' example of a display that does not exist, or the next
    // one that does not on this machine.
    const std::string display =
        GetParam().set ? absentDisplay(std::atoi(absentDisplayExample + 1)) : "";
    ViewerProcess viewer = ViewerProcess::onDisplay(GetParam().set ? display.c_str() : nullptr);
    const std::optional<int> status = viewer.waitForExit(timing().start);
    ASSERT_TRUE(status.has_value()) << "it did not end by itself: " << viewer.howItEnded();
    const std::string errors = viewer.readErrors();
    EXPECT_EQ(*status, statusNoWindow) << errors;
    EXPECT_NE(errors.find(viewerTarget().noDisplayMessage), std::string::npos) << errors;
    if (viewerTarget().noDisplayMessageNamesDisplay) {
        EXPECT_EQ(errors.substr(0, errors.find('\n')), displayMessage(openDisplayFailure, display))
            << "the first line on standard error, with DISPLAY "
            << (GetParam().set ? "=" + display : "unset");
    }
    EXPECT_EQ(viewer.readLines(0), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         testing::Values(DisplayCase{"unset", false}, DisplayCase{"missing", true}),
                         [](const testing::TestParamInfo<DisplayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
