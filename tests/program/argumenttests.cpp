// "--help or any other argument is ignored and the window opens": the
// documents' argument, and the toolkit's own options, which would send the
// window elsewhere, shrink it or iconify it were they handed on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "scenecheck.h"
#include "x/otherclient.h"

namespace {

using namespace testsupport;

struct ArgumentsCase {
    const char* name;
    // A function rather than a list, so that the words are worked out when the test runs and not
    // when the suite is registered, which happens even if the test is filtered out.
    std::function<std::vector<std::string>()> arguments;
};

// GoogleTest finds this by the argument's type and shows the case by its name, in place of the
// struct's raw bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, AreIgnoredTheWindowOpensOnDisplayAndNothingIsWritten) {
    const std::vector<std::string> arguments = GetParam().arguments();
    std::string given;
    for (const std::string& word : arguments) {
        given += " " + word;
    }
    // Standard error is asked for here so that the last check can read it.
    ViewerDriver viewer(ViewerProcess::Launch{.arguments = arguments, .readErrors = true});
    const Geometry geometry = viewer.x.windowGeometry(viewer.window);
    EXPECT_EQ(geometry.width, viewerSize) << "with the arguments" << given;
    EXPECT_EQ(geometry.height, viewerSize) << "with the arguments" << given;
    EXPECT_TRUE(showsTheScene(viewer, std::string("arguments-") + GetParam().name))
        << "with the arguments" << given;
    // Quitting comes before the output is read: once the process has ended it can write nothing
    // more, so an empty result covers the whole run, not just its start.
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), statusQuit)
        << "with the arguments" << given << ", the viewer " << viewer.process.howItEnded();
    EXPECT_EQ(viewer.process.readLines(0), "") << "with the arguments" << given;
    EXPECT_EQ(viewer.process.readErrors(), "") << "with the arguments" << given;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentsTest,
    testing::Values(ArgumentsCase{"documented",
                                  [] { return std::vector<std::string>{ignoredArgument}; }},
                    ArgumentsCase{"toolkitOptions",
                                  [] {
                                      // Obeying the geometry would give a 10 by 10 window and fail
                                      // both size checks. The last word is no option at all, so
                                      // plain operands are covered too.
                                      return std::vector<std::string>{
                                          "-display", absentDisplay(439), "-geometry", "10x10+5+5",
                                          "-iconic",  "-gldebug",         "notes.txt"};
                                  }}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

} // namespace
