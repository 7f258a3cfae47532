// The scooter as GL draws it, and its animation from frame to frame.

#include <algorithm>
#include <cmath>
#include <map>

#include "feedback.h"
#include "viewerfixture.h"

namespace {

constexpr double pi = 3.14159265358979323846;

struct Extent {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, minZ = 1e9, maxZ = -1e9;
};

Extent extentOf(const std::vector<FeedbackVertex>& vertices) {
    Extent e;
    for (const FeedbackVertex& v : vertices) {
        e.minX = std::min(e.minX, v.x);
        e.maxX = std::max(e.maxX, v.x);
        e.minY = std::min(e.minY, v.y);
        e.maxY = std::max(e.maxY, v.y);
        e.minZ = std::min(e.minZ, v.z);
        e.maxZ = std::max(e.maxZ, v.z);
    }
    return e;
}

class ModelTest : public ViewerTest {
  protected:
    std::vector<FeedbackPrimitive> frame() {
        return captureFeedback([&] { viewer->display(); });
    }
};

TEST_F(ModelTest, TyresStandOnTheSlabAtTheirAxles) {
    startViewer();
    viewer->animate = false;
    const auto drawn = frame();

    std::vector<FeedbackVertex> front, rear;
    for (const FeedbackVertex& v : polygonVerticesColoured(drawn, 0.1f, 0.1f, 0.1f)) {
        (v.x < -0.1 ? front : rear).push_back(v);
    }
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(rear.empty());

    const double axles[] = {-0.5, 0.3};
    const std::vector<FeedbackVertex>* tyres[] = {&front, &rear};
    for (int i = 0; i < 2; ++i) {
        const Extent e = extentOf(*tyres[i]);
        EXPECT_NEAR((e.minX + e.maxX) / 2, axles[i], 1e-4) << "tyre " << i;
        EXPECT_NEAR(e.minY, -0.25, 1e-4) << "tyre " << i << " touches the slab";
        EXPECT_NEAR(e.maxY, 0.25, 1e-4) << "tyre " << i;
        EXPECT_NEAR(e.maxZ, 0.05, 1e-3) << "tyre " << i << ": tube radius 0.25 x 0.2";
        double outer = 0;
        for (const FeedbackVertex& v : *tyres[i]) {
            outer = std::max(outer, std::hypot(v.x - axles[i], v.y));
        }
        EXPECT_NEAR(outer, 0.25, 1e-4) << "tyre " << i;
    }

    const Extent slab = extentOf(polygonVerticesColoured(drawn, 0.5f, 0.8f, 0.5f));
    EXPECT_NEAR(slab.maxY, -0.25, 1e-5);
    EXPECT_NEAR(slab.minY, -0.35, 1e-5);
    EXPECT_NEAR(slab.minX, -1.25, 1e-5);
    EXPECT_NEAR(slab.maxX, 1.25, 1e-5);
    EXPECT_NEAR(slab.minZ, -1.0, 1e-5);
    EXPECT_NEAR(slab.maxZ, 1.0, 1e-5);
}

TEST_F(ModelTest, HandlebarLampAndReflectorSitWhereTheyBelong) {
    startViewer();
    viewer->animate = false;
    const auto drawn = frame();

    const Extent handlebar = extentOf(polygonVerticesColoured(drawn, 1.0f, 0.5f, 0.5f));
    EXPECT_NEAR(handlebar.minZ, -0.25, 1e-5);
    EXPECT_NEAR(handlebar.maxZ, 0.25, 1e-5);
    EXPECT_NEAR(handlebar.minY, 0.9 - 0.0375, 1e-5);
    EXPECT_NEAR(handlebar.maxY, 0.9 + 0.0375, 1e-5);
    EXPECT_NEAR((handlebar.minX + handlebar.maxX) / 2, -0.5, 1e-5);

    const Extent lamp = extentOf(polygonVerticesColoured(drawn, 1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(lamp.minX, -0.525 - 0.0375, 1e-5) << "on the front side of the column";
    EXPECT_NEAR(lamp.maxX, -0.525 + 0.0375, 1e-5);
    EXPECT_NEAR((lamp.minY + lamp.maxY) / 2, 0.3, 1e-5);
    EXPECT_NEAR(lamp.maxY - lamp.minY, 0.1, 1e-5);

    const auto reflector = polygonVerticesColoured(drawn, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(reflector.size(), 3u);
    const double expected[3][3] = {{0.34, -0.05, 0.1}, {0.34, -0.05, 0.05}, {0.34, 0.05, 0.075}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(reflector[i].x, expected[i][0], 1e-5);
        EXPECT_NEAR(reflector[i].y, expected[i][1], 1e-5);
        EXPECT_NEAR(reflector[i].z, expected[i][2], 1e-5);
    }
}

TEST_F(ModelTest, OnlyTheFrontAssemblySteers) {
    startViewer();
    viewer->animate = false;
    const auto straight = frame();
    steeringAngle = 30.0f;
    const auto turned = frame();

    // The handlebar (half length 0.25, radius 0.0375) turns about the
    // column's vertical axis at x = -0.5.
    const Extent bar = extentOf(polygonVerticesColoured(turned, 1.0f, 0.5f, 0.5f));
    const double c = std::cos(30 * pi / 180), s = std::sin(30 * pi / 180);
    EXPECT_NEAR(bar.maxZ, 0.25 * c + 0.0375 * s, 1e-3);
    EXPECT_NEAR(bar.minX, -0.5 - 0.25 * s - 0.0375 * c, 1e-3);

    // The body (rear wheel, deck, rails, down tube) stays where it was: every
    // vertex of the rear half is unchanged.
    auto rearHalf = [](const std::vector<FeedbackPrimitive>& drawn) {
        std::vector<FeedbackVertex> rear;
        for (const FeedbackPrimitive& p : primitivesOfKind(drawn, FeedbackPrimitive::polygon)) {
            for (const FeedbackVertex& v : p.vertices) {
                if (v.x > -0.2 && v.y > -0.249) { // the vehicle, not the slab
                    rear.push_back(v);
                }
            }
        }
        return rear;
    };
    const auto before = rearHalf(straight);
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == rearHalf(turned));
}

// The direction of each of a wheel's ten spokes, from the centres of their
// outer ends: vertices 0.75 out from the axle, within the spoke's radius of
// the wheel's plane (which the rim, at 0.7 to 0.9, does not reach there).
// Vertices are grouped by the spoke they would belong to at the given angle.
std::vector<double> spokeDirections(const std::vector<FeedbackPrimitive>& drawn, double angle) {
    std::map<int, std::pair<double, double>> sums;
    std::map<int, int> counts;
    for (const FeedbackVertex& v : polygonVerticesColoured(drawn, 0.9f, 0.9f, 0.9f)) {
        const double r = std::hypot(v.x, v.y);
        if (r < 0.74 || r > 0.76 || std::fabs(v.z) > 0.055) {
            continue;
        }
        const double degrees = std::atan2(v.y, v.x) * 180 / pi;
        const double fromSpokeZero = degrees + 90 - angle + 18 + 720;
        const int spoke = static_cast<int>(std::floor(fromSpokeZero / 36)) % 10;
        sums[spoke].first += v.x;
        sums[spoke].second += v.y;
        ++counts[spoke];
    }
    std::vector<double> directions;
    for (const auto& [spoke, sum] : sums) {
        directions.push_back(std::atan2(sum.second / counts[spoke], sum.first / counts[spoke]) *
                             180 / pi);
    }
    return directions;
}

class SpokeTest : public ModelTest, public testing::WithParamInterface<double> {};

TEST_P(SpokeTest, TenSpokesTurnedByTheWheelAngle) {
    viewer->animate = false;
    wheelAngle = GetParam();
    const auto directions =
        spokeDirections(captureFeedback([&] { viewer->drawWheel(); }, 2.0), GetParam());
    ASSERT_EQ(directions.size(), 10u);
    for (double direction : directions) {
        // Spoke 0 points along -y before the turns about z.
        const double offset = std::remainder(direction + 90 - GetParam(), 36.0);
        EXPECT_NEAR(offset, 0, 0.01) << "spoke at " << direction << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, SpokeTest, testing::Values(0.0, 1.0, 7.0, 20.0, 359.0));

struct WheelStep {
    double before;
    bool animate;
    double after;
};

class WheelAngleTest : public ViewerTest, public testing::WithParamInterface<WheelStep> {};

TEST_P(WheelAngleTest, AdvancesWhileAnimatedAndWrapsOnlyAbove360) {
    viewer->animate = GetParam().animate;
    wheelAngle = GetParam().before;
    viewer->drawWheel();
    EXPECT_EQ(wheelAngle, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Steps, WheelAngleTest,
                         testing::Values(WheelStep{0, true, 1}, WheelStep{358, true, 359},
                                         WheelStep{359, true, 360}, WheelStep{360, true, 1},
                                         WheelStep{359.5, true, 0.5}, WheelStep{360, false, 360},
                                         WheelStep{17, false, 17}, WheelStep{361, false, 1}));

TEST_F(ViewerTest, BothWheelsAdvanceTheSharedAngleEachFrame) {
    startViewer();
    for (int frame = 1; frame <= 200; ++frame) {
        viewer->display();
        ASSERT_EQ(wheelAngle, std::fmod(2.0 * frame - 1, 360.0) + 1) << "frame " << frame;
    }
}

TEST_F(ViewerTest, SteeringSwingsBetweenMinusAndPlus46InHalfDegrees) {
    std::vector<float> angles;
    std::vector<int> flips; // frames whose step turned the swing round
    for (int frame = 1; frame <= 1000; ++frame) {
        const float step = steeringStep;
        viewer->drawVehicle();
        angles.push_back(steeringAngle);
        if (steeringStep != step) {
            flips.push_back(frame);
        }
    }
    EXPECT_EQ(angles[0], 0.5f);
    EXPECT_EQ(angles[90], 45.5f);
    EXPECT_EQ(angles[91], 46.0f);
    EXPECT_EQ(angles[92], 45.5f);
    EXPECT_EQ(*std::max_element(angles.begin(), angles.end()), 46.0f);
    EXPECT_EQ(*std::min_element(angles.begin(), angles.end()), -46.0f);
    ASSERT_GE(flips.size(), 5u);
    EXPECT_EQ(flips[0], 92);
    for (size_t i = 0; i < flips.size(); ++i) {
        const float at = angles[static_cast<size_t>(flips[i] - 1)];
        EXPECT_EQ(std::fabs(at), 46.0f) << "flip " << i << " at " << at;
        if (i > 0) {
            EXPECT_EQ(flips[i] - flips[i - 1], 184) << "frames from one end to the other";
        }
    }
}

TEST_F(ModelTest, FrozenFramesAreIdentical) {
    startViewer();
    viewer->animate = false;
    wheelAngle = 360.0;
    steeringAngle = 12.5f;
    steeringStep = -0.5f;
    const auto first = frame();
    const auto second = frame();
    EXPECT_EQ(wheelAngle, 360.0);
    EXPECT_EQ(steeringAngle, 12.5f);
    EXPECT_EQ(steeringStep, -0.5f);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

TEST_F(ModelTest, CapsAreTheOnlyDifferenceOfACappedCylinder) {
    const auto open = captureFeedback([&] { viewer->drawCylinder(false); }, 2.0);
    const auto capped = captureFeedback([&] { viewer->drawCylinder(true); }, 2.0);
    ASSERT_GT(capped.size(), open.size());
    for (size_t i = 0; i < open.size(); ++i) {
        ASSERT_EQ(open[i].vertices.size(), capped[i].vertices.size()) << "wall polygon " << i;
    }
    std::vector<FeedbackVertex> wallVertices;
    for (const FeedbackPrimitive& p : open) {
        wallVertices.insert(wallVertices.end(), p.vertices.begin(), p.vertices.end());
    }
    const Extent wall = extentOf(wallVertices);
    EXPECT_NEAR(wall.minZ, 0, 1e-6);
    EXPECT_NEAR(wall.maxZ, 1, 1e-6);
    EXPECT_NEAR(wall.maxX, 0.5, 1e-6);
    size_t atBase = 0, atTop = 0;
    for (size_t i = open.size(); i < capped.size(); ++i) {
        for (const FeedbackVertex& v : capped[i].vertices) {
            (std::fabs(v.z) < 1e-6 ? atBase : atTop)++;
            EXPECT_TRUE(std::fabs(v.z) < 1e-6 || std::fabs(v.z - 1) < 1e-6) << v.z;
        }
    }
    EXPECT_GT(atBase, 0u);
    EXPECT_EQ(atBase, atTop);
}

TEST_F(ViewerTest, QuadricsAreMadeOnceAndReused) {
    viewer->drawCylinder(false);
    const GLUquadric* side = sideQuadric;
    const GLUquadric* cap = capQuadric;
    ASSERT_NE(side, nullptr);
    ASSERT_NE(cap, nullptr);
    EXPECT_NE(side, cap);
    startViewer();
    viewer->display();
    viewer->drawCylinder(true);
    EXPECT_EQ(sideQuadric, side);
    EXPECT_EQ(capQuadric, cap);
}

} // namespace
