/*
 * Reads, writes and compares pixels held as one run of bytes: reads go through a bounds-checked
 * lookup, while saving writes the bytes out whole behind a short header.
 */
#include "picture.h"

#include <cstdio>
#include <stdexcept>

namespace testsupport {

Picture::Colour Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " is outside a picture of " + std::to_string(width) + " x " +
                                std::to_string(height));
    }
    // Widened before multiplying, so that a large picture cannot overflow int. In a picture 4
    // wide, (2, 1) gives (1 * 4 + 2) * 3 = 18.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Picture::savePpm(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes, so
    // its failure counts too.
    return std::fclose(out) == 0 && written;
}

std::ostream& operator<<(std::ostream& out, WindowPoint point) {
    return out << "(" << point.x << ", " << point.y << ")";
}

std::ostream& operator<<(std::ostream& out, const Picture::Colour& colour) {
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << "a picture of " << picture.width << " x " << picture.height;
}

// Looks only at the area both pictures cover: 4 x 3 against 2 x 5 compares 2 x 3 pixels.
int pixelsThatDiffer(const Picture& a, const Picture& b) {
    int differ = 0;
    for (int y = 0; y < a.height && y < b.height; ++y) {
        for (int x = 0; x < a.width && x < b.width; ++x) {
            differ += a.at(x, y) != b.at(x, y);
        }
    }
    return differ;
}

} // namespace testsupport
