// The tests' own deadlines stretch with TEST_TIME_FACTOR, every one of them,
// as a slow or emulated machine needs.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <type_traits>

#include "driver/timing.h"

namespace {

using testsupport::Timing;
using testsupport::timingScaledBy;

constexpr size_t deadlineCount = sizeof(Timing) / sizeof(std::chrono::milliseconds);
static_assert(sizeof(Timing) == deadlineCount * sizeof(std::chrono::milliseconds) &&
                  std::is_trivially_copyable_v<Timing>,
              "Timing holds deadlines and nothing else");

// The deadlines in milliseconds, in the order timing.h declares them.
std::array<std::chrono::milliseconds::rep, deadlineCount> deadlinesOf(const Timing& timing) {
    static_assert(sizeof(std::chrono::milliseconds) == sizeof(std::chrono::milliseconds::rep));
    std::array<std::chrono::milliseconds::rep, deadlineCount> deadlines;
    std::memcpy(deadlines.data(), &timing, sizeof timing);
    return deadlines;
}

TEST(Timing, EveryDeadlineStretchesWithTheTimeFactor) {
    const auto plain = deadlinesOf(timingScaledBy(1));
    const auto stretched = deadlinesOf(timingScaledBy(2.5));
    for (size_t i = 0; i < deadlineCount; ++i) {
        EXPECT_GT(plain[i], 0) << "deadline " << i << " of Timing (as declared)";
        EXPECT_EQ(stretched[i], plain[i] * 5 / 2)
            << "deadline " << i << " of Timing (as declared), " << plain[i]
            << " ms with TEST_TIME_FACTOR=1";
    }
}

} // namespace
