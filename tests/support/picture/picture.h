#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// A pixel of a window, counted from its top left.
struct WindowPoint {
    int x, y;
};

// A window's pixels as read from the X server.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows from the top, three bytes a pixel

    struct Colour {
        int red, green, blue;
        bool operator==(const Colour& other) const {
            return red == other.red && green == other.green && blue == other.blue;
        }
        bool operator!=(const Colour& other) const {
            return !(*this == other);
        }
    };
    // x from the left, y from the top; throws std::out_of_range outside.
    Colour at(int x, int y) const;
    bool empty() const {
        return width == 0 || height == 0;
    }
    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
    bool operator!=(const Picture& other) const {
        return !(*this == other);
    }
    bool savePpm(const std::string& path) const;
};

std::ostream& operator<<(std::ostream& out, WindowPoint point);
std::ostream& operator<<(std::ostream& out, const Picture::Colour& colour);
// A picture is printed by its size alone, never as its bytes.
void PrintTo(const Picture& picture, std::ostream* out);

int pixelsThatDiffer(const Picture& a, const Picture& b);

} // namespace testsupport
