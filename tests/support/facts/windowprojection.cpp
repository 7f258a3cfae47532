/*
 * Carries a world point through the turn, the camera and the perspective as one matrix, then
 * divides by w and scales to pixels.
 */
#include "windowprojection.h"

#include <cmath>

#include "viewmatrices.h"

namespace testsupport {

WindowPoint projectToWindow(double x, double y, double z, double turn) {
    const Matrix toClip =
        multiply(perspective(40, 1, 1, 10), multiply(viewerCamera(), rotationAboutY(turn)));
    const double point[4] = {x, y, z, 1};
    double clip[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            clip[row] += toClip[static_cast<size_t>(k * 4 + row)] * point[k];
        }
    }
    const double ndcX = clip[0] / clip[3], ndcY = clip[1] / clip[3];
    // NDC (0, 0) gives pixel (200, 200); y is taken from 400 because window rows count downwards.
    return {static_cast<int>(std::lround((ndcX + 1) * 200)),
            static_cast<int>(std::lround(400 - (ndcY + 1) * 200))};
}

} // namespace testsupport
