// Each key of the real viewer, as what it does to the picture.

#include <gtest/gtest.h>

#include <cmath>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "facts/windowprojection.h"
#include "picture/probes.h"
#include "picture/samepicture.h"

namespace {

using namespace testsupport;

// A viewer whose animation is held still, so that only a key changes the
// picture.
class KeyTest : public testing::Test {
  protected:
    void SetUp() override {
        still = viewer.freeze();
        ASSERT_EQ(still.width, viewerSize);
    }

    // Types the key, waits for the picture to change from `before` and
    // returns it once it has settled.
    Picture changedFrom(const Picture& before, char key) {
        viewer.type(key);
        EXPECT_TRUE(viewer.waitForChange(before)) << "key " << key << " changed nothing";
        return viewer.waitForStill();
    }

    ViewerDriver viewer;
    Picture still;
};

TEST_F(KeyTest, RFreezesAndRestartsTheAnimation) {
    EXPECT_TRUE(viewer.staysAs(still)) << "frozen; " << viewer.keep(viewer.grab(), "r-frozen");
    viewer.type('r');
    EXPECT_TRUE(viewer.waitForChange(still)) << "the wheels and the column move again";
    const Picture moving = viewer.grab();
    EXPECT_TRUE(viewer.waitForChange(moving)) << "and keep moving";
}

double distanceToSegment(int px, int py, WindowPoint a, WindowPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::fmax(0, std::fmin(1, ((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy)));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

TEST_F(KeyTest, ARemovesAndRestoresTheAxesAndNothingElse) {
    const Picture withoutAxes = changedFrom(still, 'a');
    const WindowPoint origin = projectToWindow(0, 0, 0);
    const WindowPoint ends[] = {projectToWindow(3, 0, 0), projectToWindow(0, 3, 0),
                                projectToWindow(0, 0, 3)};
    int changed = 0;
    for (int y = 0; y < viewerSize; ++y) {
        for (int x = 0; x < viewerSize; ++x) {
            if (still.at(x, y) == withoutAxes.at(x, y)) {
                continue;
            }
            ++changed;
            double nearest = 1e9;
            for (WindowPoint end : ends) {
                nearest = std::fmin(nearest, distanceToSegment(x, y, origin, end));
            }
            ASSERT_LE(nearest, 2.0) << "pixel " << x << "," << y << " is not on an axis; "
                                    << viewer.keep(withoutAxes, "a-without-axes");
        }
    }
    EXPECT_GT(changed, 300) << "three lines' worth of pixels";
    EXPECT_FALSE(probeNear(withoutAxes, projectToWindow(0.9, 0, 0), 1, reddish));
    EXPECT_FALSE(probeNear(withoutAxes, projectToWindow(0, 0, 1.5), 1, bluish));

    EXPECT_PRED_FORMAT2(samePicture, still, changedFrom(withoutAxes, 'a')) << "the axes come back";
}

TEST_F(KeyTest, LDrawsWireframeAndFFillsAgain) {
    const int filledSlab = countPixels(still, greenish);
    const Picture wireframe = changedFrom(still, 'l');
    EXPECT_LT(countPixels(wireframe, greenish), filledSlab / 4)
        << viewer.keep(wireframe, "l-wireframe");
    EXPECT_GT(countPixels(wireframe, white), countPixels(still, white));
    EXPECT_PRED_FORMAT2(samePicture, still, changedFrom(wireframe, 'f')) << "filled again";
}

// Filled, the faces turned away are mostly hidden behind the ones in front,
// so culling is seen where the scene is drawn in lines: every hidden edge of
// the slab, the tyres and the tubes goes.
TEST_F(KeyTest, CCullsBackFacesAndNStopsCulling) {
    // Filled, the faces turned away are hidden behind the others but for a
    // few: the red reflector, a lone triangle facing away from the camera, and
    // the insides of the open tubes where their ends face it.
    viewer.type('c');
    const Picture culled = viewer.waitForStill();
    const int changed = pixelsThatDiffer(still, culled);
    EXPECT_GT(changed, 0) << "the reflector is culled";
    EXPECT_LT(changed, 400) << "filled, culling changes only a few pixels; "
                            << viewer.keep(culled, "c-culled");
    viewer.type('n');
    EXPECT_PRED_FORMAT2(samePicture, still, viewer.waitForStill()) << "culling off again";

    const Picture lines = changedFrom(still, 'l');
    const Picture culledLines = changedFrom(lines, 'c');
    EXPECT_GT(pixelsThatDiffer(lines, culledLines), 1000)
        << viewer.keep(culledLines, "c-culled-lines");
    EXPECT_GT(countPixels(culledLines, white), countPixels(lines, white))
        << "culling only takes lines away";
    EXPECT_PRED_FORMAT2(samePicture, lines, changedFrom(culledLines, 'n'))
        << "the hidden edges come back";
}

TEST_F(KeyTest, SpaceSpinsTheSceneAndStopsIt) {
    viewer.type(' ');
    Picture last = still;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(viewer.waitForChange(last)) << "still turning, change " << turn;
        last = viewer.grab();
    }
    viewer.type(' ');
    const Picture stopped = viewer.waitForStill();
    EXPECT_TRUE(viewer.staysAs(stopped)) << "the spin has stopped";
    EXPECT_NE(stopped, still) << "at a turned view";
}

class InertKeyTest : public KeyTest, public testing::WithParamInterface<char> {};

TEST_P(InertKeyTest, ChangesNothing) {
    viewer.type(GetParam());
    EXPECT_TRUE(viewer.staysAs(still))
        << viewer.keep(viewer.grab(), std::string("inert-key-") + GetParam());
    EXPECT_TRUE(viewer.process.running()) << viewer.process.howItEnded();
}

INSTANTIATE_TEST_SUITE_P(Keys, InertKeyTest,
                         testing::Values('Q', 'A', 'R', 'L', 'F', 'C', 'N', 'x', 'z', '1', '.'),
                         [](const testing::TestParamInfo<char>& info) {
                             return std::string(std::isalnum(info.param) ? "" : "code") +
                                    (std::isalnum(info.param) ? std::string(1, info.param)
                                                              : std::to_string(info.param));
                         });

} // namespace
