// The feedback reader that the model tests stand on.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl/glfeedback.h"
#include "gl/glwindow.h"

namespace {

using namespace testsupport;

// A marker from glPassThrough is one value long in the feedback buffer; a
// reader that took it for a vertex would lose or garble what follows.
TEST(Feedback, ReadsEachTokenByItsOwnLength) {
    ensureTestWindow();
    const auto drawn = captureFeedback([] {
        glPassThrough(1.0f);
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 0);
        glVertex3f(0, 0, 0);
        glVertex3f(1, 0, 0);
        glVertex3f(0, 1, 0);
        glEnd();
        glPassThrough(2.0f);
        glBegin(GL_LINES);
        glVertex3f(0, 0, 1);
        glVertex3f(0, 2, 1);
        glEnd();
    });
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, FeedbackPrimitive::polygon);
    ASSERT_EQ(drawn[0].vertices.size(), 3u);
    EXPECT_NEAR(drawn[0].vertices[1].x, 1, 1e-5);
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].red, 1);
    EXPECT_EQ(drawn[1].kind, FeedbackPrimitive::line);
    ASSERT_EQ(drawn[1].vertices.size(), 2u);
    EXPECT_NEAR(drawn[1].vertices[1].y, 2, 1e-5);
    EXPECT_NEAR(drawn[1].vertices[1].z, 1, 1e-5);
}

} // namespace
