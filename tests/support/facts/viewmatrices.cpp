/*
 * Builds 4 x 4 view and projection matrices in plain arithmetic, and compares and prints them.
 * Elements are stored column by column, as OpenGL lays them out, and at() is the one place that
 * turns a row and column into an index.
 */
#include "viewmatrices.h"

#include <cmath>
#include <sstream>

namespace testsupport {

namespace {
constexpr double pi = 3.14159265358979323846;

double& at(Matrix& m, int row, int column) {
    // Row 0 of column 3, the x translation, is element 12.
    return m[static_cast<size_t>(column * 4 + row)];
}
double at(const Matrix& m, int row, int column) {
    return m[static_cast<size_t>(column * 4 + row)];
}
} // namespace

Matrix identityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Applied to a column vector, the product does b first, then a.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += at(a, row, k) * at(b, k, column);
            }
            at(product, row, column) = sum;
        }
    }
    return product;
}

// At 90 degrees the z axis lands on the x axis: (0, 0, 1) becomes (1, 0, 0).
Matrix rotationAboutY(double degrees) {
    const double c = std::cos(degrees * pi / 180), s = std::sin(degrees * pi / 180);
    Matrix m = identityMatrix();
    at(m, 0, 0) = c;
    at(m, 0, 2) = s;
    at(m, 2, 0) = -s;
    at(m, 2, 2) = c;
    return m;
}

Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
              double upX, double upY, double upZ) {
    // The eye must differ from the centre, and up must not be parallel to the line between them,
    // or a length below is 0 and the division fails.
    double f[] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    const double fLength = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) {
        v /= fLength;
    }
    double s[] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
    const double sLength = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s) {
        v /= sLength;
    }
    // Needs no scaling: s and f are perpendicular and of length 1.
    const double u[] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                        s[0] * f[1] - s[1] * f[0]};
    Matrix m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
        at(m, 0, i) = s[i];
        at(m, 1, i) = u[i];
        at(m, 2, i) = -f[i];
    }
    // The last column moves the eye to the origin.
    at(m, 0, 3) = -(s[0] * eyeX + s[1] * eyeY + s[2] * eyeZ);
    at(m, 1, 3) = -(u[0] * eyeX + u[1] * eyeY + u[2] * eyeZ);
    at(m, 2, 3) = f[0] * eyeX + f[1] * eyeY + f[2] * eyeZ;
    return m;
}

Matrix perspective(double fovyDegrees, double aspect, double nearPlane, double farPlane) {
    // Dividing by 360 halves the angle as it turns it into radians; 90 degrees gives f = 1.
    const double f = 1 / std::tan(fovyDegrees * pi / 360);
    Matrix m{};
    at(m, 0, 0) = f / aspect;
    at(m, 1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far one. With planes at 1 and 3 these are
    // -2 and -3: z = -3 gives 3, divided by w = 3.
    at(m, 2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    at(m, 2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    at(m, 3, 2) = -1;
    return m;
}

Matrix viewerCamera() {
    return lookAt(0, 1, 3, 0, 0, 0, 0, 1, 0);
}

double maxDifference(const Matrix& a, const Matrix& b) {
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        largest = std::fmax(largest, std::fabs(a[i] - b[i]));
    }
    return largest;
}

std::string toString(const Matrix& m) {
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out << at(m, row, column) << (column < 3 ? " " : "\n");
        }
    }
    return out.str();
}

} // namespace testsupport
