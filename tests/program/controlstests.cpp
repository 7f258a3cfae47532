// The controls as users are told them (cmake/UserFacts.cmake, through
// facts/viewerfacts.h), each with the test of this program that drives it on
// the real viewer and checks that it does what it is said to do.

#include "facts/viewerfacts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each control's input, with the test that drives it, as GoogleTest names it.
const std::map<std::string, std::string> drivenBy = {
    {"drag left or right, any mouse button",
     "FrozenViewerTest.A102PixelDragRightTurnsTheScene20Degrees"},
    {"drag up or down", "FrozenViewerTest.AVerticalDragIsTracedButTurnsNothing"},
    {"r", "KeyTest.RFreezesAndRestartsTheAnimation"},
    {"space", "KeyTest.SpaceSpinsTheSceneAndStopsIt"},
    {"a", "KeyTest.ARemovesAndRestoresTheAxesAndNothingElse"},
    {"l", "KeyTest.LDrawsWireframeAndFFillsAgain"},
    {"f", "KeyTest.LDrawsWireframeAndFFillsAgain"},
    {"c", "KeyTest.CCullsBackFacesAndNStopsCulling"},
    {"n", "KeyTest.CCullsBackFacesAndNStopsCulling"},
    {"q or Esc", "Keys/QuitTest.EndsTheProgramWithStatusZero/q"},
};

bool isTestHere(const std::string& name) {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            if (std::string(suite.name()) + "." + suite.GetTestInfo(t)->name() == name) {
                return true;
            }
        }
    }
    return false;
}

TEST(DocumentedControls, EachIsDrivenOnTheRealProgramByATestHere) {
    for (const testsupport::Control& control : testsupport::controls) {
        const auto test = drivenBy.find(control.input);
        if (test == drivenBy.end()) {
            ADD_FAILURE() << control.input << " (" << control.effect
                          << "): no test here is named as driving it";
        } else {
            EXPECT_TRUE(isTestHere(test->second)) << control.input << ": no test " << test->second;
        }
    }
    for (const auto& [input, test] : drivenBy) {
        bool told = false;
        for (const testsupport::Control& control : testsupport::controls) {
            told = told || input == control.input;
        }
        EXPECT_TRUE(told) << input << ", which " << test
                          << " drives, is no control users are told of";
    }
}

} // namespace
