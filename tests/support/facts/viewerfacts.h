#pragma once

#include <cstddef>
#include <string>

// What the tests and the benchmark know of the viewer: its window's title and
// size, how a trace line begins, and what a filled frame draws.
namespace testsupport {

constexpr const char* viewerTitle = "Velmora, Ivo Tarquel, 318466";
constexpr int viewerSize = 400;
constexpr const char* tracePrefix = "Dragging the line: ";
// The polygons a filled frame hands to GL, which the README quotes.
constexpr std::size_t framePolygons = 3529;

// The whole trace line of a drag step, such as traceLine("0.00980392/0").
inline std::string traceLine(const std::string& step) {
    return tracePrefix + step + "\n";
}

} // namespace testsupport
