// Test entry point: points DISPLAY at the suite's own X server when CTest
// names one, so that the tests never draw on the user's desktop; gives a
// program run without CTest the environment CTest gives it (Mesa's shader
// cache out of the user's home, the time factor, the sanitizers' options);
// and makes each unexpected X error a failure of the running test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "main/testenvironment.h"
#include "x/xsession.h"

namespace {

// The value the test environment gives NAME, or nothing.
constexpr const char* testEnvironmentValue(const char* name) {
    for (const char* setting : testsupport::testEnvironment) {
        size_t i = 0;
        while (name[i] != '\0' && setting[i] == name[i]) {
            ++i;
        }
        if (name[i] == '\0' && setting[i] == '=') {
            return setting + i + 1;
        }
    }
    return "";
}

} // namespace

// The sanitizer build's options for this process, read before main runs (and
// before the sanitizer can check memory reads, so found as the program is
// compiled); the viewers it starts get them through the environment.
constexpr const char* asanOptions = testEnvironmentValue("ASAN_OPTIONS");

extern "C" const char* __asan_default_options() {
    return asanOptions;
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
    // Each setting the environment lacks, for this process and the viewers
    // it starts; what CTest or the user set stays.
    for (const char* setting : testsupport::testEnvironment) {
        const std::string name(setting, std::strchr(setting, '=') - setting);
        setenv(name.c_str(), setting + name.size() + 1, 0);
    }
    testsupport::setXErrorReporter([](const std::string& message) { ADD_FAILURE() << message; });
    // A test that ends the process runs in a new process started afresh,
    // never in a fork that shares this one's connection to the X server.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
