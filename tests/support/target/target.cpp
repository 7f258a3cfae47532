#include "target.h"

#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace {

std::vector<std::string> viewerCommand() {
    const char* command = std::getenv("SCOOTER_VIEWER");
    std::istringstream words(command != nullptr && *command != '\0' ? command
                                                                    : SCOOTER_VIEWER_DEFAULT);
    std::vector<std::string> argv;
    for (std::string word; words >> word;) {
        argv.push_back(word);
    }
    return argv;
}

// A command that runs a program file ending in .exe runs the Windows build.
bool runsWindowsProgram(const std::vector<std::string>& command) {
    for (const std::string& word : command) {
        if (word.size() > 4 && word.compare(word.size() - 4, 4, ".exe") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

const Target& viewerTarget() {
    static const Target target = [] {
        std::vector<std::string> command = viewerCommand();
        return runsWindowsProgram(command) ? windowsTarget(std::move(command))
                                           : nativeTarget(std::move(command));
    }();
    return target;
}

} // namespace testsupport
