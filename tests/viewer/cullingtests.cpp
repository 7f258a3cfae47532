// Face culling as what it changes in the frame the viewer draws.

#include "gl/glfeedback.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

TEST_F(ViewerTest, CDropsExactlyTheFacesTurnedAwayAndNBringsThemBack) {
    startViewer();
    viewer->animate = false;
    const auto polygonsDrawn = [&] {
        return primitivesOfKind(captureFeedbackAsSeen([&] { viewer->display(); }),
                                FeedbackPrimitive::polygon);
    };
    const auto unculled = polygonsDrawn();
    viewer->keyPressed('c');
    const auto culled = polygonsDrawn();
    viewer->keyPressed('n');
    const auto restored = polygonsDrawn();

    // GL's default: faces whose vertices run clockwise on screen are the
    // back faces, such as the far insides of the open tubes.
    std::vector<FeedbackPrimitive> facingTheViewer;
    for (const FeedbackPrimitive& polygon : unculled) {
        if (signedArea(polygon) > 0) {
            facingTheViewer.push_back(polygon);
        }
    }
    ASSERT_FALSE(unculled.empty());
    EXPECT_GT(unculled.size() - facingTheViewer.size(), unculled.size() / 3)
        << "a broad share of the frame faces away";
    EXPECT_PRED_FORMAT2(sameDrawing, facingTheViewer, culled)
        << culled.size() << " polygons left of " << unculled.size() << ", "
        << facingTheViewer.size() << " facing the viewer";
    EXPECT_PRED_FORMAT2(sameDrawing, unculled, restored);
}

} // namespace
