/*
 * Reads icons from a window property and from an .ico file into one common form, ARGB words with
 * the top row first, in which they can be compared pixel by pixel. Both readers keep the images in
 * stored order and throw std::runtime_error when the data ends early. The comparison returns its
 * finding as text fit for a failure message.
 */
#include "icon.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

namespace {

// Little-endian numbers in the file's bytes, as the .ico format stores them.
uint32_t readLittleEndian(const std::vector<uint8_t>& bytes, size_t at, int size) {
    // The .ico reader takes each number and pixel through this check, so a truncated file ends in
    // an exception, which that reader rethrows with the file's path.
    if (at + static_cast<size_t>(size) > bytes.size()) {
        throw std::out_of_range("past the end");
    }
    uint32_t value = 0;
    // Starts from the last byte, the most significant: 28 00 00 00 in hex gives 40.
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

std::string hex(uint32_t value) {
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

std::vector<IconImage> iconImagesOfProperty(const std::vector<unsigned long>& property) {
    std::vector<IconImage> images;
    // Each pass moves past one whole image: a 2x2 image takes 2 + 4 = 6 elements. An empty
    // property gives an empty list.
    for (size_t at = 0; at < property.size();) {
        if (at + 2 > property.size()) {
            throw std::runtime_error("_NET_WM_ICON ends inside an image's size");
        }
        IconImage image;
        image.width = static_cast<int>(property[at]);
        image.height = static_cast<int>(property[at + 1]);
        const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        at += 2;
        if (at + pixels > property.size()) {
            throw std::runtime_error("_NET_WM_ICON ends inside its " + std::to_string(image.width) +
                                     "x" + std::to_string(image.height) + " image");
        }
        for (size_t p = 0; p < pixels; ++p) {
            // Each element carries one 32-bit pixel even where a long has 64 bits, so the cast
            // keeps the low half.
            image.argb.push_back(static_cast<uint32_t>(property[at + p]));
        }
        at += pixels;
        images.push_back(std::move(image));
    }
    return images;
}

std::vector<IconImage> iconImagesOfIcoFile(const std::string& path) {
    // A file that cannot be opened yields no bytes, and is reported below as having no icon
    // directory.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::vector<IconImage> images;
    try {
        // The directory: reserved 0, type 1 (an icon), then one 16-byte
        // entry an image, whose last field is where its data starts.
        if (bytes.empty() || readLittleEndian(bytes, 0, 2) != 0 ||
            readLittleEndian(bytes, 2, 2) != 1) {
            throw std::runtime_error("no icon directory");
        }
        const uint32_t count = readLittleEndian(bytes, 4, 2);
        for (uint32_t i = 0; i < count; ++i) {
            // Entries follow the 6-byte header, and the data offset is 12 bytes into each: for the
            // second entry, at 6 + 16 + 12 = 34.
            const size_t data = readLittleEndian(bytes, 6 + 16 * i + 12, 4);
            if (readLittleEndian(bytes, data, 4) != 40) {
                continue; // PNG data, not a bitmap with its 40-byte header
            }
            IconImage image;
            image.width = static_cast<int>(readLittleEndian(bytes, data + 4, 4));
            // The header counts the colour rows and the mask's together.
            image.height = static_cast<int>(readLittleEndian(bytes, data + 8, 4) / 2);
            if (readLittleEndian(bytes, data + 14, 2) != 32) {
                continue; // not 32-bit: no alpha of its own
            }
            // The rows, from the bottom, four bytes a pixel: blue, green, red,
            // alpha; that is an ARGB word, read little-endian.
            const size_t pixels = data + 40;
            const size_t width = static_cast<size_t>(image.width);
            const size_t height = static_cast<size_t>(image.height);
            image.argb.resize(width * height);
            for (size_t y = 0; y < height; ++y) {
                for (size_t x = 0; x < width; ++x) {
                    // Turns the rows over: in a 16x16 image the top row, y = 0, is read from 4 *
                    // 15 * 16 = 960 bytes into the pixels.
                    const size_t at = pixels + 4 * ((height - 1 - y) * width + x);
                    image.argb[y * width + x] = readLittleEndian(bytes, at, 4);
                }
            }
            images.push_back(std::move(image));
        }
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot read " + path + " as an icon: " + error.what());
    }
    return images;
}

std::string firstDifference(const IconImage& image, const IconImage& other) {
    // Sizes are compared first, since the loop below uses one index for both images.
    if (image.width != other.width || image.height != other.height) {
        return "in size: " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               ", and " + std::to_string(other.width) + "x" + std::to_string(other.height);
    }
    for (size_t p = 0; p < image.argb.size(); ++p) {
        if (image.argb[p] != other.argb[p]) {
            // Splits the index back into column and row: with a width of 16, p = 83 is (3, 5).
            const int x = static_cast<int>(p) % image.width, y = static_cast<int>(p) / image.width;
            return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): ARGB " +
                   hex(image.argb[p]) + ", and " + hex(other.argb[p]);
        }
    }
    return "";
}

} // namespace testsupport
