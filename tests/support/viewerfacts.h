#pragma once

#include <string>

// What every test knows of the viewer from the outside: its window's title
// and size, and how a trace line begins.
namespace testsupport {

constexpr const char* viewerTitle = "Velmora, Ivo Tarquel, 318466";
constexpr int viewerSize = 400;
constexpr const char* tracePrefix = "Dragging the line: ";

// The whole trace line of a drag step, such as traceLine("0.00980392/0").
inline std::string traceLine(const std::string& step) {
    return tracePrefix + step + "\n";
}

} // namespace testsupport
