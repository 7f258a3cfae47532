// Rendering set-up, projection and the frame, read back as GL state.

#include <array>

#include "gl/glfeedback.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

TEST_F(ViewerTest, InitSetsLightMaterialDepthShadingCameraAndBackground) {
    viewer->init();

    std::array<GLfloat, 4> diffuse{}, position{}, clear{};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse.data());
    // GL stores a light position multiplied by the model-view matrix current when it was set.
    // Reading back an unchanged 1, 1, 1 shows that init sets it before the camera goes on, and w =
    // 0 makes it a direction.
    glGetLightfv(GL_LIGHT0, GL_POSITION, position.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(diffuse, (std::array<GLfloat, 4>{1, 1, 1, 1}));
    EXPECT_EQ(position, (std::array<GLfloat, 4>{1, 1, 1, 0})) << "fixed in eye space";
    EXPECT_EQ(clear, (std::array<GLfloat, 4>{1, 1, 1, 1}));

    // The model relies on these: its parts are scaled unevenly, for example by 0.05, 0.9, 0.05 for
    // a fork tube, so normals need GL_NORMALIZE, and glColor3f reaches the lit surface only
    // through GL_COLOR_MATERIAL.
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_DEPTH_TEST}) {
        EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    }
    // drawCylinder leaves the cap at z = 0 facing +z, into the tube, so culling back faces would
    // open that end.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    GLint face = 0, parameter = 0, shading = 0, mode = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
    EXPECT_EQ(shading, GL_SMOOTH);
    EXPECT_EQ(mode, GL_MODELVIEW);

    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX), viewerCamera()), 1e-6)
        << toString(currentMatrix(GL_MODELVIEW_MATRIX));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

struct Size {
    unsigned int width, height;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Size.
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

// Becomes part of the test name, where only letters, digits and underscores are allowed and
// duplicates are refused, hence 400x200 without spaces.
std::string sizeName(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ReshapeTest : public ViewerTest, public testing::WithParamInterface<Size> {};

TEST_P(ReshapeTest, SetsTheWholeWindowViewportAndA40DegreePerspective) {
    const Size size = GetParam();
    glMatrixMode(GL_PROJECTION); // reshape must select the model-view matrix again
    viewer->reshape(size.width, size.height);

    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, GLint(size.width), GLint(size.height)}));
    // The cast keeps the division out of whole numbers: 200 x 400 must give 0.5, not 0, and 2000 x
    // 3 about 666.67, not 666.
    const Matrix expected = perspective(40, double(size.width) / size.height, 1, 10);
    EXPECT_LT(maxDifference(currentMatrix(GL_PROJECTION_MATRIX), expected), 1e-5)
        << toString(currentMatrix(GL_PROJECTION_MATRIX));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReshapeTest,
                         testing::Values(Size{400, 400}, Size{400, 200}, Size{200, 400}, Size{1, 1},
                                         Size{2000, 3}, Size{3, 2000}),
                         sizeName);

class ZeroReshapeTest : public ViewerTest, public testing::WithParamInterface<Size> {};

TEST_P(ZeroReshapeTest, ChangesNothing) {
    startViewer();
    // Neither the fixture's 400 x 400 nor square, so a zero size that fell back to the starting
    // view or to a ratio of 1 would show.
    viewer->reshape(300, 150);
    std::array<GLint, 4> viewportBefore{}, viewportAfter{};
    glGetIntegerv(GL_VIEWPORT, viewportBefore.data());
    const Matrix projectionBefore = currentMatrix(GL_PROJECTION_MATRIX);

    viewer->reshape(GetParam().width, GetParam().height);

    glGetIntegerv(GL_VIEWPORT, viewportAfter.data());
    EXPECT_EQ(viewportAfter, viewportBefore);
    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projectionBefore);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each dimension is zero alone and then both, since a zero height has no aspect ratio and a zero
// width gives a ratio of 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ZeroReshapeTest,
                         testing::Values(Size{0, 300}, Size{300, 0}, Size{0, 0}), sizeName);

struct FrameState {
    const char* name;
    bool animate, showAxes, spin;
    GLenum polygonMode;
    bool cull;
};

void PrintTo(const FrameState& state, std::ostream* out) {
    *out << state.name;
}

class FrameTest : public ViewerTest, public testing::WithParamInterface<FrameState> {};

// A push without its pop, a pop too many or a stray GL error would show here.
TEST_P(FrameTest, LeavesMatricesStackAndErrorStateAsItFoundThem) {
    const FrameState& state = GetParam();
    startViewer();
    viewer->animate = state.animate;
    viewer->showAxes = state.showAxes;
    viewer->spin = state.spin;
    // Set after startViewer, so that init cannot undo the mode or the culling chosen for this
    // case.
    glPolygonMode(GL_FRONT_AND_BACK, state.polygonMode);
    if (state.cull) {
        glEnable(GL_CULL_FACE);
    }
    viewer->dragged(0.37, 0.0); // a turned view, so that a reset would show
    const Matrix modelView = currentMatrix(GL_MODELVIEW_MATRIX);
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    const GLint depth = modelViewDepth();

    // With animate set, each frame draws a new pose: the wheel angle ends at 2, 4, 6 and the
    // steering at 0.5, 1, 1.5. A single unmatched push would raise the depth by one per frame.
    for (int frame = 0; frame < 3; ++frame) {
        viewer->display();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "frame " << frame;
        EXPECT_EQ(modelViewDepth(), depth) << "frame " << frame;
        // Must hold with spin set too, so display may not turn the view by itself.
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelView) << "frame " << frame;
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, FrameTest,
    testing::Values(FrameState{"initial", true, true, false, GL_FILL, false},
                    FrameState{"frozenWithoutAxes", false, false, false, GL_FILL, false},
                    FrameState{"wireframeCulled", true, true, true, GL_LINE, true},
                    FrameState{"filledCulled", true, false, false, GL_FILL, true}),
    [](const testing::TestParamInfo<FrameState>& info) { return info.param.name; });

TEST_F(ViewerTest, AxesAreThreeColouredLinesThatOnlyTheirFlagRemoves) {
    startViewer();
    // Both captures must show one pose. Animated, the first frame would end at wheel angle 2 and
    // steering 0.5, the second at 4 and 1, and the polygon comparison below would fail.
    viewer->animate = false;
    const auto withAxes = captureFeedback([&] { viewer->display(); });
    viewer->showAxes = false;
    const auto withoutAxes = captureFeedback([&] { viewer->display(); });

    const auto axes = primitivesOfKind(withAxes, FeedbackPrimitive::line);
    ASSERT_EQ(axes.size(), 3u);
    const double ends[3][3] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    // Relies on the drawing order x, y, z. The comparisons turn into 1 or 0, so i = 1 expects 0,
    // 1, 0, a green line from the origin to 0, 3, 0.
    for (size_t i = 0; i < 3; ++i) {
        for (const FeedbackVertex& v : axes[i].vertices) {
            EXPECT_FLOAT_EQ(v.red, i == 0);
            EXPECT_FLOAT_EQ(v.green, i == 1);
            EXPECT_FLOAT_EQ(v.blue, i == 2);
        }
        const FeedbackVertex &from = axes[i].vertices[0], &to = axes[i].vertices[1];
        EXPECT_NEAR(from.x, 0, 1e-5);
        EXPECT_NEAR(from.y, 0, 1e-5);
        EXPECT_NEAR(from.z, 0, 1e-5);
        EXPECT_NEAR(to.x, ends[i][0], 1e-5);
        EXPECT_NEAR(to.y, ends[i][1], 1e-5);
        EXPECT_NEAR(to.z, ends[i][2], 1e-5);
    }

    EXPECT_TRUE(primitivesOfKind(withoutAxes, FeedbackPrimitive::line).empty());
    EXPECT_PRED_FORMAT2(sameDrawing, primitivesOfKind(withAxes, FeedbackPrimitive::polygon),
                        primitivesOfKind(withoutAxes, FeedbackPrimitive::polygon));
}

} // namespace
