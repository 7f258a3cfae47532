// The scooter as GL draws it, and its animation from frame to frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "facts/viewerfacts.h"
#include "gl/glfeedback.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

constexpr double pi = 3.14159265358979323846;

class ModelTest : public ViewerTest {
  protected:
    std::vector<FeedbackPrimitive> frame() {
        return captureFeedback([&] { viewer->display(); });
    }
};

// Where each part of the frozen scooter and the slab stands in the world, as
// the extents of its vertices along three axes of its own. A part is picked
// out by its colour and by the polygons that lie wholly inside a region of
// those axes, wider than the part; where parts of one colour meet, by how far
// its polygons reach (its largest span), since a tube's walls run its whole
// length while its caps and the ends of its neighbours do not.
struct Axes {
    double a, b, c;
};
using Measure = Axes (*)(const FeedbackVertex&);

struct Range {
    double low = 1e9, high = -1e9; // empty until widened
    void widen(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

// The extents of the vertices along the three axes.
std::array<Range, 3> extentsOf(const std::vector<Axes>& vertices) {
    std::array<Range, 3> extents;
    for (const Axes& m : vertices) {
        extents[0].widen(m.a);
        extents[1].widen(m.b);
        extents[2].widen(m.c);
    }
    return extents;
}

// The extents of drawn vertices along x, y and z.
std::array<Range, 3> extentsOf(const std::vector<FeedbackVertex>& vertices) {
    std::vector<Axes> axes;
    for (const FeedbackVertex& v : vertices) {
        axes.push_back({v.x, v.y, v.z});
    }
    return extentsOf(axes);
}

enum class Ends { none, capped, open };

struct Colour {
    int red, green, blue; // in hundredths
};

struct PartCase {
    const char* name;
    Colour colour;
    Measure measure;
    Range region[3];
    double minimumSpan; // of the polygon's largest extent along the axes
    Range expected[3];
    Ends ends; // capped: a vertex lies on the axis a, at the centre of b and c
};

void PrintTo(const PartCase& part, std::ostream* out) {
    *out << part.name;
}

constexpr double frontAxle = -0.5, rearAxle = 0.3; // world x of the axles
constexpr double wheelScale = 0.2;
// The rings' tubes are drawn with 18 sides, so no vertex lies where the tube
// is widest along the wheel's axle: the nearest is 10 degrees off.
const double ringWidth = std::sin(80 * pi / 180);
const double down = 62 * pi / 180; // the down tube's angle below +x

Axes alongX(const FeedbackVertex& v) {
    return {v.x, v.y, v.z};
}
Axes alongY(const FeedbackVertex& v) {
    return {v.y, v.x, v.z};
}
Axes alongZ(const FeedbackVertex& v) {
    return {v.z, v.x, v.y};
}
// Distance from an axle, then along it.
template <int axle> Axes aroundAxle(const FeedbackVertex& v) {
    const double x = axle == 0 ? frontAxle : rearAxle;
    return {std::hypot(v.x - x, v.y), v.z, 0};
}
// Along the down tube from its top end at the column, across it in the
// vehicle's plane, and across the vehicle.
Axes alongTheDownTube(const FeedbackVertex& v) {
    const double x = v.x - frontAxle, y = v.y - 0.6;
    return {x * std::cos(down) - y * std::sin(down), x * std::sin(down) + y * std::cos(down), v.z};
}

constexpr Colour grey{90, 90, 90}, dark{10, 10, 10}, body{50, 80, 80}, pink{100, 50, 50},
    white{100, 100, 100}, red{100, 0, 0}, green{50, 80, 50};
constexpr double any = 9; // a region's bound that nothing reaches

std::vector<PartCase> wheelParts(int axle, const char* hub, const char* spokes, const char* rim,
                                 const char* tyre) {
    const double x = axle == 0 ? frontAxle : rearAxle;
    const Measure radial = axle == 0 ? aroundAxle<0> : aroundAxle<1>;
    const double s = wheelScale;
    return {
        {hub,
         grey,
         alongZ,
         {{-any, any}, {x - 0.08, x + 0.08}, {-0.08, 0.08}},
         0,
         {{-0.5 * s, 0.5 * s}, {x - 0.2 * s, x + 0.2 * s}, {-0.2 * s, 0.2 * s}},
         Ends::capped},
        {spokes,
         grey,
         radial,
         {{0, 0.17}, {-0.05, 0.05}, {-any, any}},
         0.1,
         {{0, std::hypot(0.75, 0.05) * s}, {-0.05 * s, 0.05 * s}, {0, 0}},
         Ends::none},
        {rim,
         grey,
         radial,
         {{0.1, 0.3}, {-any, any}, {-any, any}},
         0,
         {{0.7 * s, 0.9 * s}, {-0.1 * s * ringWidth, 0.1 * s * ringWidth}, {0, 0}},
         Ends::none},
        {tyre,
         dark,
         radial,
         {{0, 0.3}, {-any, any}, {-any, any}},
         0,
         {{0.75 * s, 1.25 * s}, {-0.25 * s * ringWidth, 0.25 * s * ringWidth}, {0, 0}},
         Ends::none},
    };
}

std::vector<PartCase> partCases() {
    std::vector<PartCase> cases = wheelParts(0, "frontHub", "frontSpokes", "frontRim", "frontTyre");
    const auto rear = wheelParts(1, "rearHub", "rearSpokes", "rearRim", "rearTyre");
    cases.insert(cases.end(), rear.begin(), rear.end());
    const double x = frontAxle;
    const std::vector<PartCase> rest = {
        // The front assembly, straight ahead.
        {"forkLegCapped",
         body,
         alongY,
         {{-0.05, 0.95}, {x - 0.05, x + 0.05}, {0.03, 0.11}},
         0,
         {{0, 0.9}, {x - 0.025, x + 0.025}, {0.045, 0.095}},
         Ends::capped},
        {"forkLegOpen",
         body,
         alongY,
         {{-0.05, 0.95}, {x - 0.05, x + 0.05}, {-0.11, -0.03}},
         0,
         {{0, 0.9}, {x - 0.025, x + 0.025}, {-0.095, -0.045}},
         Ends::open},
        {"upperCrossBar",
         body,
         alongZ,
         {{-0.1, 0.1}, {x - 0.05, x + 0.05}, {0.55, 0.65}},
         0.1,
         {{-0.075, 0.075}, {x - 0.025, x + 0.025}, {0.575, 0.625}},
         Ends::open},
        {"lowerCrossBar",
         body,
         alongZ,
         {{-0.1, 0.1}, {x - 0.05, x + 0.05}, {0.25, 0.35}},
         0.1,
         {{-0.075, 0.075}, {x - 0.025, x + 0.025}, {0.275, 0.325}},
         Ends::open},
        {"handlebar",
         pink,
         alongZ,
         {{-any, any}, {-any, any}, {-any, any}},
         0,
         {{-0.25, 0.25}, {x - 0.0375, x + 0.0375}, {0.9 - 0.0375, 0.9 + 0.0375}},
         Ends::capped},
        {"lamp, on the column's front",
         white,
         alongX,
         {{-any, any}, {-any, any}, {-any, any}},
         0,
         {{x - 0.0625, x + 0.0125}, {0.25, 0.35}, {-0.05, 0.05}},
         Ends::capped},
        // The body.
        {"deck",
         body,
         alongX,
         {{-0.3, 0.1}, {-0.06, 0.06}, {-0.15, 0.15}},
         0.06,
         {{x + 0.275, x + 0.525}, {-0.025, 0.025}, {-0.1, 0.1}},
         Ends::none},
        {"shortRail",
         body,
         alongX,
         {{-0.05, 0.35}, {-0.05, 0.05}, {-0.11, -0.03}},
         0,
         {{x + 0.5, x + 0.75}, {-0.025, 0.025}, {-0.095, -0.045}},
         Ends::capped},
        {"railToTheRearAxle",
         body,
         alongX,
         {{-0.05, 0.35}, {-0.05, 0.05}, {0.03, 0.11}},
         0,
         {{x + 0.5, x + 0.8}, {-0.025, 0.025}, {0.045, 0.095}},
         Ends::capped},
        {"downTube",
         body,
         alongTheDownTube,
         {{-0.05, 0.8}, {-0.06, 0.06}, {-0.07, 0.07}},
         0,
         {{0, 0.7}, {-0.025, 0.025}, {-0.05, 0.05}},
         Ends::capped},
        {"reflector",
         red,
         alongX,
         {{-any, any}, {-any, any}, {-any, any}},
         0,
         {{x + 0.84, x + 0.84}, {-0.05, 0.05}, {0.05, 0.1}},
         Ends::none},
        // The ground, its top face where the tyres touch it.
        {"slab",
         green,
         alongX,
         {{-any, any}, {-any, any}, {-any, any}},
         0,
         {{-1.25, 1.25}, {-0.35, -0.25}, {-1, 1}},
         Ends::none},
    };
    cases.insert(cases.end(), rest.begin(), rest.end());
    return cases;
}

bool hasColour(const FeedbackVertex& v, Colour c) {
    return std::fabs(v.red * 100 - c.red) < 0.1 && std::fabs(v.green * 100 - c.green) < 0.1 &&
           std::fabs(v.blue * 100 - c.blue) < 0.1;
}

class PartTest : public ModelTest, public testing::WithParamInterface<PartCase> {};

TEST_P(PartTest, StandsWhereItBelongs) {
    const PartCase& part = GetParam();
    startViewer();
    viewer->animate = false;

    std::vector<Axes> vertices;
    for (const FeedbackPrimitive& polygon : primitivesOfKind(frame(), FeedbackPrimitive::polygon)) {
        std::vector<Axes> measured;
        bool inside = true;
        for (const FeedbackVertex& v : polygon.vertices) {
            measured.push_back(part.measure(v));
            const Axes& m = measured.back();
            const double along[3] = {m.a, m.b, m.c};
            inside = inside && hasColour(v, part.colour);
            for (int i = 0; i < 3; ++i) {
                inside =
                    inside && along[i] >= part.region[i].low && along[i] <= part.region[i].high;
            }
        }
        double largestSpan = 0;
        for (const Range& extent : extentsOf(measured)) {
            largestSpan = std::max(largestSpan, extent.high - extent.low);
        }
        if (inside && largestSpan >= part.minimumSpan) {
            vertices.insert(vertices.end(), measured.begin(), measured.end());
        }
    }
    ASSERT_FALSE(vertices.empty()) << "nothing of the part was found";

    const std::array<Range, 3> extents = extentsOf(vertices);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(extents[i].low, part.expected[i].low, 1e-4) << "axis " << i;
        EXPECT_NEAR(extents[i].high, part.expected[i].high, 1e-4) << "axis " << i;
    }

    if (part.ends != Ends::none) {
        const double b = (part.expected[1].low + part.expected[1].high) / 2;
        const double c = (part.expected[2].low + part.expected[2].high) / 2;
        const bool onTheAxis = std::any_of(vertices.begin(), vertices.end(), [&](const Axes& m) {
            return std::fabs(m.b - b) < 1e-5 && std::fabs(m.c - c) < 1e-5;
        });
        EXPECT_EQ(onTheAxis, part.ends == Ends::capped) << "the caps' centres";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PartTest, testing::ValuesIn(partCases()),
                         [](const testing::TestParamInfo<PartCase>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find(','));
                         });

TEST_F(ModelTest, TheReflectorIsOneTriangleBesideTheRearTyre) {
    startViewer();
    viewer->animate = false;
    const auto reflector = polygonVerticesColoured(frame(), 1.0f, 0.0f, 0.0f);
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
    const auto bar = extentsOf(polygonVerticesColoured(turned, 1.0f, 0.5f, 0.5f));
    const double c = std::cos(30 * pi / 180), s = std::sin(30 * pi / 180);
    EXPECT_NEAR(bar[2].high, 0.25 * c + 0.0375 * s, 1e-3);
    EXPECT_NEAR(bar[0].low, -0.5 - 0.25 * s - 0.0375 * c, 1e-3);

    // Which way it turns: a positive angle turns about +y, counter-clockwise
    // seen from above, so the handlebar's +z end swings towards +x and the
    // back of the front tyre (towards the deck, +x) towards -z.
    Range barEnd, tyreBack;
    for (const FeedbackVertex& v : polygonVerticesColoured(turned, 1.0f, 0.5f, 0.5f)) {
        if (v.z > 0.2) {
            barEnd.widen(v.x);
        }
    }
    for (const FeedbackVertex& v : polygonVerticesColoured(turned, 0.1f, 0.1f, 0.1f)) {
        if (v.x < -0.2 && v.x - -0.5 > 0.2 * c && std::fabs(v.y) < 0.02) {
            tyreBack.widen(v.z);
        }
    }
    EXPECT_NEAR((barEnd.low + barEnd.high) / 2, -0.5 + 0.25 * s, 0.02) << "the handlebar's +z end";
    EXPECT_LT(tyreBack.high, 0) << "the back of the front tyre";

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
    EXPECT_EQ(before, rearHalf(turned));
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

void PrintTo(const WheelStep& step, std::ostream* out) {
    *out << step.before << (step.animate ? ", animated" : ", still");
}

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
    EXPECT_PRED_FORMAT2(sameDrawing, first, second);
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
    const auto wall = extentsOf(wallVertices);
    EXPECT_NEAR(wall[2].low, 0, 1e-6);
    EXPECT_NEAR(wall[2].high, 1, 1e-6);
    EXPECT_NEAR(wall[0].high, 0.5, 1e-6);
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

// How finely each primitive is cut, as the polygons it hands to GL: Mesa
// hands each quadrilateral of a strip on as two triangles.
struct PrimitiveCase {
    const char* name;
    void (*draw)(VehicleViewer&);
    size_t polygons;
};

void PrintTo(const PrimitiveCase& c, std::ostream* out) {
    *out << c.name;
}

class PrimitiveTest : public ModelTest, public testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitiveTest, HandsGLItsPolygons) {
    const PrimitiveCase& c = GetParam();
    const auto drawn = captureFeedback([&] { c.draw(*viewer); }, 2.0);
    EXPECT_EQ(primitivesOfKind(drawn, FeedbackPrimitive::polygon).size(), c.polygons);
    EXPECT_EQ(drawn.size(), c.polygons) << "and nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    testing::Values(
        // A wall of 8 slices and 1 stack.
        PrimitiveCase{"openCylinder", [](VehicleViewer& v) { v.drawCylinder(false); }, 8 * 1 * 2},
        // The wall and two caps of 8 slices, a fan of triangles each.
        PrimitiveCase{"cappedCylinder", [](VehicleViewer& v) { v.drawCylinder(true); },
                      8 * 1 * 2 + 2 * 8},
        // A tube of 18 sides around a circle of 20 rings.
        PrimitiveCase{"ring", [](VehicleViewer& v) { v.drawRing(0.7, 0.8); }, 18 * 20 * 2},
        PrimitiveCase{"box", [](VehicleViewer& v) { v.drawBox(); }, 6 * 2}),
    [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

// The README quotes this count. Each wheel: a capped hub (32), ten open
// spokes (16 each) and two rings (720 each); the front: three capped tubes
// and three open ones; the body: the deck (12), three capped tubes and the
// reflector (1); and the slab (12): 2 x 1632 + 144 + 109 + 12.
TEST_F(ModelTest, AFrameHands3529PolygonsToGL) {
    startViewer();
    viewer->animate = false;
    EXPECT_EQ(primitivesOfKind(frame(), FeedbackPrimitive::polygon).size(), framePolygons);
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
