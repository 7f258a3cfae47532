/*
 * Multiplies a fixed table of base deadlines by a factor read from the environment. timing()
 * builds the table on first use and returns that same table afterwards, so a later change to the
 * variable goes unnoticed.
 */
#include "timing.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

// The factor in thousandths, as cmake/TimeFactor.cmake gives it from
// TEST_TIME_FACTOR: a whole number above 0.
double timeFactor() {
    const char* setting = std::getenv("TEST_TIME_FACTOR_THOUSANDTHS");
    if (setting == nullptr || *setting == '\0') {
        return 1;
    }
    const std::string thousandths(setting);
    // Digits alone pass, so a sign, a space or a decimal point is refused; "0" and "000" fail the
    // second test, and nine digits at most fit even a 32-bit long.
    if (thousandths.find_first_not_of("0123456789") != std::string::npos ||
        thousandths.find_first_not_of('0') == std::string::npos || thousandths.size() > 9) {
        throw std::invalid_argument("TEST_TIME_FACTOR_THOUSANDTHS is '" + thousandths +
                                    "': it must be a whole number above 0, as "
                                    "cmake/TimeFactor.cmake gives it from TEST_TIME_FACTOR");
    }
    // "1500" gives 1.5.
    return std::stol(thousandths) / 1000.0;
}

} // namespace

Timing timingScaledBy(double factor) {
    const auto scaled = [factor](std::chrono::milliseconds deadline) {
        // The cast drops any fraction of a millisecond; at a factor of 1.5, 5 s becomes 7500 ms.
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
