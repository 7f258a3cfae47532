#include "freshprocess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

// The "threadsafe" death test style starts the test program afresh and runs
// only the calling test up to the check, so the statement below runs in a
// process whose process-wide state is as the program starts.
void inFreshProcess(const std::function<void()>& checks) {
    const auto runAndExit = [&checks] {
        checks();
        std::fflush(stdout);
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(), testing::ExitedWithCode(0), "")
        << "the checks above, made in a fresh process, failed";
}

} // namespace testsupport
