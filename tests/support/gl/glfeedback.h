#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace testsupport {

// What GL's feedback mode reports of a drawing: the primitives it rasterises,
// with their vertices back in the drawing's own coordinates and the colours
// they were given (lighting is off while capturing).
struct FeedbackVertex {
    double x, y, z;
    float red, green, blue;
    bool operator==(const FeedbackVertex& other) const {
        return x == other.x && y == other.y && z == other.z && red == other.red &&
               green == other.green && blue == other.blue;
    }
};

struct FeedbackPrimitive {
    enum Kind { point, line, polygon } kind;
    std::vector<FeedbackVertex> vertices;
    bool operator==(const FeedbackPrimitive& other) const {
        return kind == other.kind && vertices == other.vertices;
    }
};

// Captures draw() under an orthographic view of the cube [-extent, extent]^3
// with an identity model-view matrix. GL state is restored afterwards.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw,
                                               double extent = 4.0);

// Captures draw() with the GL state as it stands (view, lighting, culling):
// vertices in window pixels, z the depth from 0 to 1, colours as lit.
std::vector<FeedbackPrimitive> captureFeedbackAsSeen(const std::function<void()>& draw);

// A polygon's area in window pixels, positive when its vertices run
// counter-clockwise on screen: GL's front faces, as the viewer leaves it.
double signedArea(const FeedbackPrimitive& polygon);

// The primitives of one kind, in the order drawn.
std::vector<FeedbackPrimitive> primitivesOfKind(const std::vector<FeedbackPrimitive>& frame,
                                                FeedbackPrimitive::Kind kind);

// Every polygon vertex whose colour is (red, green, blue) within 1e-3.
std::vector<FeedbackVertex> polygonVerticesColoured(const std::vector<FeedbackPrimitive>& frame,
                                                    float red, float green, float blue);

// Passes when both drawings are the same primitives with the same vertices;
// otherwise names the first primitive that differs. For EXPECT_PRED_FORMAT2.
testing::AssertionResult sameDrawing(const char* expectedText, const char* actualText,
                                     const std::vector<FeedbackPrimitive>& expected,
                                     const std::vector<FeedbackPrimitive>& actual);

void PrintTo(const FeedbackVertex& vertex, std::ostream* out);
void PrintTo(const FeedbackPrimitive& primitive, std::ostream* out);

} // namespace testsupport
