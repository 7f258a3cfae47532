#pragma once

#include <array>
#include <string>

namespace testsupport {

// A 4 x 4 matrix in GL's column-major order, computed in double precision so
// that the tests check GL against an independent reference.
using Matrix = std::array<double, 16>;

Matrix identityMatrix();
Matrix multiply(const Matrix& a, const Matrix& b);
Matrix rotationAboutY(double degrees);
Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
              double upX, double upY, double upZ);
Matrix perspective(double fovyDegrees, double aspect, double nearPlane, double farPlane);

// The viewer's camera: eye (0, 1, 3) looking at the origin, y up.
Matrix viewerCamera();

// Largest absolute difference between two matrices' elements.
double maxDifference(const Matrix& a, const Matrix& b);
std::string toString(const Matrix& m);

} // namespace testsupport
