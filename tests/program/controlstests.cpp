// The controls as the README lists them (and, through docs.samecontrols, the
// manual page), each with the test of this program that drives it on the
// real viewer and checks that it does what the row says.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DocumentedControl {
    std::string input, effect;
    const char* drivenBy; // the test, as GoogleTest names it
};

const DocumentedControl controls[] = {
    {"drag left or right, any mouse button",
     "turns the scene about the vertical axis, 20° per 102 pixels",
     "FrozenViewerTest.A102PixelDragRightTurnsTheScene20Degrees"},
    {"drag up or down", "nothing (the drag is still traced)",
     "FrozenViewerTest.AVerticalDragIsTracedButTurnsNothing"},
    {"r", "stops or restarts the animation (wheels and steering)",
     "KeyTest.RFreezesAndRestartsTheAnimation"},
    {"space", "starts or stops a continuous spin of the scene, one degree a frame",
     "KeyTest.SpaceSpinsTheSceneAndStopsIt"},
    {"a", "hides or shows the axis lines", "KeyTest.ARemovesAndRestoresTheAxesAndNothingElse"},
    {"l", "wireframe", "KeyTest.LDrawsWireframeAndFFillsAgain"},
    {"f", "filled polygons", "KeyTest.LDrawsWireframeAndFFillsAgain"},
    {"c",
     "face culling on (back faces): filled, only the red reflector and the insides of the open "
     "tubes go, where they show; in wireframe, every hidden edge",
     "KeyTest.CCullsBackFacesAndNStopsCulling"},
    {"n", "face culling off", "KeyTest.CCullsBackFacesAndNStopsCulling"},
    {"q or Esc", "quits, with exit status 0", "Keys/QuitTest.EndsTheProgramWithStatusZero/q"},
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the table under "## Controls", without its header and with
// the backticks taken out.
std::vector<std::pair<std::string, std::string>> readmeControls() {
    std::ifstream readme(README_PATH);
    std::vector<std::pair<std::string, std::string>> rows;
    bool inside = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) {
            inside = line == "## Controls";
        } else if (inside && line.rfind("| ", 0) == 0 && line.rfind("| input ", 0) != 0) {
            std::string plain;
            for (char c : line) {
                if (c != '`') {
                    plain += c;
                }
            }
            const size_t middle = plain.find(" | ", 1);
            rows.push_back({trimmed(plain.substr(2, middle - 2)),
                            trimmed(plain.substr(middle + 3, plain.size() - middle - 5))});
        }
    }
    return rows;
}

TEST(DocumentedControls, TheReadmeListsExactlyThese) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (const DocumentedControl& control : controls) {
        expected.push_back({control.input, control.effect});
    }
    EXPECT_EQ(readmeControls(), expected) << "in " << README_PATH;
}

TEST(DocumentedControls, EachIsDrivenOnTheRealProgramByATestHere) {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (const DocumentedControl& control : controls) {
        bool found = false;
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                found = found || std::string(suite.name()) + "." + suite.GetTestInfo(t)->name() ==
                                     control.drivenBy;
            }
        }
        EXPECT_TRUE(found) << control.input << ": no test " << control.drivenBy;
    }
}

} // namespace
