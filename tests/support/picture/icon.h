#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One image of an icon: its pixels as ARGB words (alpha in the top byte),
// rows from the top, as a window's _NET_WM_ICON property and the 32-bit
// images of an .ico file hold them.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// The images of a _NET_WM_ICON property: each its width, its height and its
// pixels, one a long. Throws std::runtime_error if the property is cut short.
std::vector<IconImage> iconImagesOfProperty(const std::vector<unsigned long>& property);

// The 32-bit bitmap images of an .ico file, those stored as PNG (the 256
// pixel one, as Windows keeps it) left out. Throws std::runtime_error, naming
// the file, if it cannot be read as an icon.
std::vector<IconImage> iconImagesOfIcoFile(const std::string& path);

// Where two images of the same size first differ, as in "at (3, 5): ARGB
// ff102030, and 00000000"; empty when they are the same.
std::string firstDifference(const IconImage& image, const IconImage& other);

} // namespace testsupport
