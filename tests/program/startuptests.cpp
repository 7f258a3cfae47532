// The real viewer when it cannot open its window: the toolkit's message, which
// names the program, and a failing status.

#include <gtest/gtest.h>

#include "viewerprocess.h"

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
    const FinishedRun run = runViewerToEnd(GetParam().display);
    ASSERT_TRUE(run.status.has_value()) << "it did not end by itself";
    EXPECT_NE(*run.status, 0);
    // Under Wine the X server is Wine's to open, not the toolkit's: all the
    // toolkit sees is that it cannot make its window.
    const char* message = viewerBuild() == ViewerBuild::windows
                              ? "freeglut (scooter-viewer): Failed to create a window"
                              : "freeglut (scooter-viewer): failed to open display";
    EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         testing::Values(DisplayCase{"unset", nullptr},
                                         DisplayCase{"missing", ":987654"}),
                         [](const testing::TestParamInfo<DisplayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
