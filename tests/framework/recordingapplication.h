/*
 * Records the framework's calls in the order they arrive, so that a test can provoke input and
 * compare the outcome with a literal list. The overrides append a name and arguments to one shared
 * vector, and inputCalls() returns a filtered copy of it. Nothing here empties the vector, so a
 * test that wants only later calls clears it first.
 */
#pragma once

#include <string>
#include <vector>

#include "glutapplication.h"

// An application that writes down every call the framework makes to it.
class RecordingApplication : public GlutApplication {
  public:
    struct Call {
        std::string name;
        // Flags, pixels and characters convert to double exactly, so == needs no tolerance: a left
        // press at (200, 300) is held as 0, 200, 300.
        std::vector<double> arguments;
        bool operator==(const Call& other) const {
            return name == other.name && arguments == other.arguments;
        }
    };

    void display() override {
        calls.push_back({"display", {}});
    }
    void reshape(unsigned int width, unsigned int height) override {
        calls.push_back({"reshape", {double(width), double(height)}});
    }
    void mousePressed(bool notLeftButton, int x, int y) override {
        calls.push_back({"mousePressed", {double(notLeftButton), double(x), double(y)}});
    }
    void mouseMoved(int x, int y) override {
        calls.push_back({"mouseMoved", {double(x), double(y)}});
    }
    void dragged(double dx, double dy) override {
        calls.push_back({"dragged", {dx, dy}});
    }
    void keyPressed(unsigned char key) override {
        calls.push_back({"keyPressed", {double(key)}});
    }
    void idle() override {
        calls.push_back({"idle", {}});
    }

    // The calls other than display and reshape, which the window's own
    // exposure and configuration may add at any time.
    std::vector<Call> inputCalls() const {
        std::vector<Call> input;
        for (const Call& call : calls) {
            if (call.name != "display" && call.name != "reshape") {
                input.push_back(call);
            }
        }
        return input;
    }

    std::vector<Call> calls;
};

// Lets GoogleTest print a failed comparison readably, as mousePressed(0, 200, 300).
inline std::ostream& operator<<(std::ostream& out, const RecordingApplication::Call& call) {
    out << call.name << "(";
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        out << (i ? ", " : "") << call.arguments[i];
    }
    return out << ")";
}
