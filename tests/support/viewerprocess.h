#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// The command that starts the viewer: the words of the environment variable
// SCOOTER_VIEWER when it is set (an installed binary, or an emulator and the
// program it runs), else the executable this build made.
std::vector<std::string> viewerCommand();

// Which build the command runs: the native one, or the Windows one (a program
// ending in .exe, run through Wine). The few things that legitimately differ
// between them stand in the tests' tables beside their reasons.
enum class ViewerBuild { native, windows };
ViewerBuild viewerBuild();

// The viewer run as a child process, with its standard output on a pipe (or
// elsewhere, to test what it does when nobody can read it). The constructor
// throws when the command cannot be run at all.
class ViewerProcess {
  public:
    enum class Output {
        pipe,       // read by the test
        brokenPipe, // a pipe whose reading end is closed before anything is written
        fullDevice, // /dev/full
        closed,     // no standard output at all
    };

    explicit ViewerProcess(Output output = Output::pipe);
    ~ViewerProcess(); // kills the child if it is still running
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // Everything written to standard output so far (Output::pipe only),
    // waiting up to the deadline for at least `lines` lines; readLines(0)
    // takes what is there without waiting.
    std::string readLines(size_t lines,
                          std::chrono::milliseconds deadline = std::chrono::seconds(5));

    // The exit status once the child has ended normally within the deadline;
    // nothing if it is still running or was killed by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(5));
    bool running();
    std::string howItEnded() const;

  private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    std::string output_;
    bool reaped_ = false;
    int waitStatus_ = 0;
};

void PrintTo(ViewerProcess::Output output, std::ostream* out);

// How a run of the viewer that ends by itself went.
struct FinishedRun {
    std::optional<int> status; // nothing if it did not exit normally in time
    std::string output;        // standard output
    std::string errors;        // standard error
};

// Runs the viewer with DISPLAY set to `display`, or unset when it is null,
// and waits up to the deadline for it to end (killing it after that).
FinishedRun runViewerToEnd(const char* display,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10));

} // namespace testsupport
