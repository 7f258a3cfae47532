// Test entry point: points DISPLAY at the suite's own X server when CTest
// names one, so that the tests never draw on the user's desktop, keeps Mesa's
// shader cache out of the user's home, and makes each unexpected X error a
// failure of the running test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "x/xsession.h"

// The sanitizer build's options when the program is run without CTest, for
// this process; the viewers it starts get them through the environment. The
// only leaks found are Mesa's, in a driver that is unloaded before the report.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    if (const char* displayFile = std::getenv("XVFB_DISPLAY_FILE")) {
        std::ifstream in(displayFile);
        std::string display;
        if (!(in >> display)) {
            std::fprintf(stderr, "no X server display in %s\n", displayFile);
            return 1;
        }
        static std::string setting = "DISPLAY=" + display;
        putenv(setting.data());
    }
    if (std::getenv("ASAN_OPTIONS") == nullptr) {
        static char setting[] = "ASAN_OPTIONS=detect_leaks=0";
        putenv(setting);
    }
    // Run without CTest, too, the program and the viewers it starts keep
    // Mesa's shader cache in the build folder, not in the user's home.
    if (std::getenv("MESA_SHADER_CACHE_DIR") == nullptr) {
        static char setting[] = "MESA_SHADER_CACHE_DIR=" SHADER_CACHE_DIR;
        putenv(setting);
    }
    testsupport::setXErrorReporter([](const std::string& message) { ADD_FAILURE() << message; });
    // A test that ends the process runs in a new process started afresh,
    // never in a fork that shares this one's connection to the X server.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
