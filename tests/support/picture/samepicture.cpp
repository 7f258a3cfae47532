/*
 * Compares two pictures for a GoogleTest predicate assertion and, when they differ, tries to leave
 * both on disk to be looked at. Equal pictures return at once and write no file. Otherwise the
 * message is built up in one stream: the sizes if those differ, else the first differing pixel and
 * the count, and last the outcome of each save.
 */
#include "samepicture.h"

#include <cstdlib>
#include <sstream>

namespace testsupport {

std::string keepPicture(const Picture& picture, const std::string& name) {
    const char* folder = std::getenv("TEST_PICTURE_DIR");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string file = test ? std::string(test->test_suite_name()) + "." + test->name() : "picture";
    // Names of parameterised tests hold slashes, which would be read as folders:
    // Sizes/Drag.Turns/0 becomes Sizes-Drag.Turns-0.
    for (char& c : file) {
        c = c == '/' ? '-' : c;
    }
    const std::string path =
        std::string(folder ? folder : PICTURE_DIR) + "/" + file + "." + name + ".ppm";
    return picture.savePpm(path) ? "picture saved as " + path : "could not save " + path;
}

testing::AssertionResult samePicture(const char* expectedText, const char* actualText,
                                     const Picture& expected, const Picture& actual) {
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    std::ostringstream what;
    what << actualText << " differs from " << expectedText;
    if (expected.width != actual.width || expected.height != actual.height) {
        what << ": " << actual.width << " x " << actual.height << " against " << expected.width
             << " x " << expected.height;
    } else {
        bool first = true;
        // Both loops test the flag, so the search ends at the first difference in row order. The
        // sizes match here, so the coordinates suit both pictures.
        for (int y = 0; y < expected.height && first; ++y) {
            for (int x = 0; x < expected.width && first; ++x) {
                if (expected.at(x, y) != actual.at(x, y)) {
                    what << ": first at pixel " << x << "," << y << " (from the top left), "
                         << expected.at(x, y) << " expected, " << actual.at(x, y) << " actual; "
                         << pixelsThatDiffer(expected, actual) << " pixels differ";
                    first = false;
                }
            }
        }
    }
    what << "\n  " << keepPicture(expected, "expected") << "\n  " << keepPicture(actual, "actual");
    return testing::AssertionFailure() << what.str();
}

} // namespace testsupport
