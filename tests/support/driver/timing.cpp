#include "timing.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

double timeFactor() {
    const char* setting = std::getenv("TEST_TIME_FACTOR");
    if (setting == nullptr || *setting == '\0') {
        return 1;
    }
    char* end = nullptr;
    const double factor = std::strtod(setting, &end);
    if (*end != '\0' || !(factor > 0)) {
        throw std::invalid_argument(std::string("TEST_TIME_FACTOR is '") + setting +
                                    "': it must be a positive number, such as 1 or 2.5");
    }
    return factor;
}

} // namespace

Timing timingScaledBy(double factor) {
    const auto scaled = [factor](std::chrono::milliseconds deadline) {
        return std::chrono::milliseconds(static_cast<long>(deadline.count() * factor));
    };
    using std::chrono::seconds;
    return {
        .start = scaled(seconds(20)),
        .firstFrames = scaled(seconds(20)),
        .frame = scaled(seconds(10)),
        .change = scaled(seconds(10)),
        .still = scaled(seconds(20)),
        .output = scaled(seconds(5)),
        .exit = scaled(seconds(5)),
        .quit = scaled(seconds(1)),
        .placement = scaled(seconds(5)),
        .focus = scaled(seconds(10)),
        .catchUp = scaled(seconds(100)),
        .events = scaled(seconds(5)),
    };
}

const Timing& timing() {
    static const Timing deadlines = timingScaledBy(timeFactor());
    return deadlines;
}

} // namespace testsupport
