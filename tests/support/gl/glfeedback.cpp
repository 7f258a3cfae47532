/*
 * Turns what a draw callback renders into lists of primitives that tests can compare, by running
 * it in GL's feedback mode. Both capture functions share one parser of the feedback buffer and
 * differ in the vertex mapping they hand it: one sets up its own orthographic view and undoes it
 * afterwards, the other takes the current state and keeps window coordinates. The remaining
 * functions work on the captured lists alone. The captures need a current GL context.
 */
#include "glfeedback.h"

#include <GL/gl.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {
// Used both for glViewport and for mapping window coordinates back, which must agree.
constexpr int viewportSize = 400;
// The size of a GL_3D_COLOR vertex in RGBA mode; the parser steps by it, so the two must change
// together.
constexpr int floatsPerVertex = 7; // x, y, z, then RGBA

// Runs draw() in feedback mode and returns what GL reports, each vertex
// passed through toDrawing (window x, y, depth, colour) first.
template <typename ToDrawing>
std::vector<FeedbackPrimitive> feedbackOf(const std::function<void()>& draw, ToDrawing toDrawing) {
    // Holds 4,194,304 floats, or 16 MiB. GL must be given the buffer before it enters feedback
    // mode.
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number if they did
    // not fit.
    const GLint used = glRenderMode(GL_RENDER);
    if (used < 0) {
        throw std::runtime_error("feedback buffer overflow");
    }

    const auto b = [&](GLint k) { return buffer[static_cast<size_t>(k)]; };
    std::vector<FeedbackPrimitive> primitives;
    // The loop has no step of its own: each case moves i past exactly what its token carries, or
    // the next read would take a coordinate for a token.
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(b(i++));
        FeedbackPrimitive primitive{FeedbackPrimitive::point, {}};
        GLint count = 0;
        switch (token) {
        case GL_PASS_THROUGH_TOKEN: // the marker given to glPassThrough
            ++i;
            continue;
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: // the raster position: one vertex, not kept
            i += floatsPerVertex;
            continue;
        case GL_POINT_TOKEN:
            count = 1;
            break;
        case GL_LINE_TOKEN:
        // GL reports this token in place of GL_LINE_TOKEN when the line stipple restarts; both are
        // kept as plain lines.
        case GL_LINE_RESET_TOKEN:
            primitive.kind = FeedbackPrimitive::line;
            count = 2;
            break;
        case GL_POLYGON_TOKEN:
            primitive.kind = FeedbackPrimitive::polygon;
            // Only a polygon stores its vertex count, so a triangle takes 1 + 1 + 3 * 7 = 23
            // floats.
            count = static_cast<GLint>(b(i++));
            break;
        default:
            throw std::runtime_error("unknown feedback token " + std::to_string(token));
        }
        for (GLint v = 0; v < count; ++v, i += floatsPerVertex) {
            primitive.vertices.push_back(
                toDrawing(b(i), b(i + 1), b(i + 2), b(i + 3), b(i + 4), b(i + 5)));
        }
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

} // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw, double extent) {
    // This saves the enables, the viewport and the matrix mode but not the matrices, which are
    // pushed separately below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, viewportSize, viewportSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Undoes the viewport and the projection: with an extent of 4, window 300 gives (600 / 400 -
    // 1) * 4 = 2.
    const auto toModel = [&](GLfloat window) {
        return (2.0 * window / viewportSize - 1.0) * extent;
    };
    const auto primitives =
        feedbackOf(draw, [&](GLfloat x, GLfloat y, GLfloat depth, GLfloat r, GLfloat g, GLfloat b) {
            // Depth grows away from the eye while z grows towards it, hence the minus: with an
            // extent of 4, depth 0 is z = 4 and depth 1 is z = -4.
            return FeedbackVertex{toModel(x), toModel(y), -(2.0 * depth - 1.0) * extent, r, g, b};
        });

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Comes last, since it also restores the caller's matrix mode, which the pops above change.
    glPopAttrib();
    return primitives;
}

std::vector<FeedbackPrimitive> captureFeedbackAsSeen(const std::function<void()>& draw) {
    return feedbackOf(draw, [](GLfloat x, GLfloat y, GLfloat depth, GLfloat r, GLfloat g,
                               GLfloat b) { return FeedbackVertex{x, y, depth, r, g, b}; });
}

// The shoelace sum, closed by wrapping the last vertex to the first: (0, 0), (10, 0), (0, 10)
// gives 100 / 2 = 50, and the reverse order -50. With no vertices the loop is skipped, so n is
// never a zero divisor, and the area is 0.
double signedArea(const FeedbackPrimitive& polygon) {
    double twice = 0;
    const size_t n = polygon.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const FeedbackVertex& a = polygon.vertices[i];
        const FeedbackVertex& b = polygon.vertices[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::vector<FeedbackPrimitive> primitivesOfKind(const std::vector<FeedbackPrimitive>& frame,
                                                FeedbackPrimitive::Kind kind) {
    std::vector<FeedbackPrimitive> found;
    for (const FeedbackPrimitive& primitive : frame) {
        if (primitive.kind == kind) {
            found.push_back(primitive);
        }
    }
    return found;
}

// A corner shared by two polygons is returned once for each of them.
std::vector<FeedbackVertex> polygonVerticesColoured(const std::vector<FeedbackPrimitive>& frame,
                                                    float red, float green, float blue) {
    std::vector<FeedbackVertex> found;
    for (const FeedbackPrimitive& primitive : primitivesOfKind(frame, FeedbackPrimitive::polygon)) {
        for (const FeedbackVertex& v : primitive.vertices) {
            if (std::fabs(v.red - red) < 1e-3f && std::fabs(v.green - green) < 1e-3f &&
                std::fabs(v.blue - blue) < 1e-3f) {
                found.push_back(v);
            }
        }
    }
    return found;
}

void PrintTo(const FeedbackVertex& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ") in (" << v.red << ", " << v.green << ", "
         << v.blue << ")";
}

void PrintTo(const FeedbackPrimitive& primitive, std::ostream* out) {
    // Indexed by FeedbackPrimitive::Kind, so the names must stay in the enum's order.
    static const char* const kinds[] = {"point", "line", "polygon"};
    *out << kinds[primitive.kind] << " of " << primitive.vertices.size() << " vertices";
    for (const FeedbackVertex& v : primitive.vertices) {
        *out << " ";
        PrintTo(v, out);
    }
}

testing::AssertionResult sameDrawing(const char* expectedText, const char* actualText,
                                     const std::vector<FeedbackPrimitive>& expected,
                                     const std::vector<FeedbackPrimitive>& actual) {
    // The comparison is exact, with no tolerance on coordinates or colours.
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    // If one drawing is the start of the other, i stops at the shorter length: 5 expected against
    // 3 actual reports number 3 and prints only the expected primitive.
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
        ++i;
    }
    std::ostringstream what;
    what << actualText << " is not the drawing of " << expectedText << ": " << actual.size()
         << " primitives against " << expected.size() << "; the first to differ is number " << i;
    if (i < expected.size()) {
        what << "\n  expected ";
        PrintTo(expected[i], &what);
    }
    if (i < actual.size()) {
        what << "\n  actual   ";
        PrintTo(actual[i], &what);
    }
    return testing::AssertionFailure() << what.str();
}

} // namespace testsupport
