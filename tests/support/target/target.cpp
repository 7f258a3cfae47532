#include "target.h"

#include <cstdlib>

namespace testsupport {

namespace {

// The program file: taken whole, as a path may hold spaces.
std::string viewerPath() {
    const char* path = std::getenv("SCOOTER_VIEWER");
    return path != nullptr && *path != '\0' ? path : SCOOTER_VIEWER_DEFAULT;
}

bool isWindowsProgram(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
}

} // namespace

const Target& viewerTarget() {
    static const Target target = [] {
        const std::string path = viewerPath();
        return isWindowsProgram(path) ? windowsTarget(path) : nativeTarget(path);
    }();
    return target;
}

} // namespace testsupport
