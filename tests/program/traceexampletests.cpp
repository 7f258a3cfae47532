// The documents' trace example: the drag they describe, made with real input
// on the real viewer, writes exactly the lines they show.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"

namespace {

using namespace testsupport;

TEST(TraceExample, TheDocumentsDragWritesExactlyTheirLines) {
    std::vector<std::pair<int, int>> moves;
    std::string drag;
    for (const PixelStep& step : traceExampleSteps) {
        moves.emplace_back(step.dx, step.dy);
        drag += " (" + std::to_string(step.dx) + ", " + std::to_string(step.dy) + ")";
    }
    std::string expected;
    for (const char* line : traceExampleLines) {
        expected += std::string(line) + "\n";
    }
    ViewerDriver viewer;
    viewer.pointAt(200, 200);
    viewer.dragTracedThrough(1, moves);
    const size_t lines = std::size(traceExampleLines);
    EXPECT_EQ(viewer.process.readLines(lines), expected) << "for the drag by" << drag;
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), statusQuit) << viewer.process.howItEnded();
    EXPECT_EQ(viewer.process.readLines(lines + 1, std::chrono::milliseconds(100)), expected)
        << "and nothing else, for the drag by" << drag;
}

} // namespace
