// Test entry point: points DISPLAY at the suite's own X server when CTest
// names one, so that the tests never draw on the user's desktop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (const char* displayFile = std::getenv("XVFB_DISPLAY_FILE")) {
        std::ifstream in(displayFile);
        std::string display;
        if (!(in >> display)) {
            std::fprintf(stderr, "no X server display in %s\n", displayFile);
            return 1;
        }
        setenv("DISPLAY", display.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
