#pragma once

#include <functional>
#include <vector>

// What GL's feedback mode reports of a drawing: the primitives it rasterises,
// with their vertices back in the drawing's own coordinates and the colours
// they were given (lighting is off while capturing).
struct FeedbackVertex {
    double x, y, z;
    float red, green, blue;
};

struct FeedbackPrimitive {
    enum Kind { point, line, polygon } kind;
    std::vector<FeedbackVertex> vertices;
};

// Captures draw() under an orthographic view of the cube [-extent, extent]^3
// with an identity model-view matrix. GL state is restored afterwards.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw,
                                               double extent = 4.0);

// Every polygon vertex whose colour is (red, green, blue) within 1e-3.
std::vector<FeedbackVertex> polygonVerticesColoured(const std::vector<FeedbackPrimitive>& frame,
                                                    float red, float green, float blue);
