#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "timing.h"

namespace testsupport {

// The viewer run as a child process, by the command its target gives
// (target/target.h), with its standard output on a pipe (or elsewhere, to
// test what it does when nobody can read it). The constructor throws when
// the command cannot be run at all.
class ViewerProcess {
  public:
    enum class Output {
        pipe,       // read by the test
        brokenPipe, // a pipe whose reading end is closed before anything is written
        fullDevice, // /dev/full
        closed,     // no standard output at all
    };

    // How the viewer is started: as from a terminal, with the signals at
    // their defaults whatever the test process inherited, and in the test's
    // environment, on DISPLAY, with these changes.
    struct Launch {
        Output output = Output::pipe;
        // The words after the program's name.
        std::vector<std::string> arguments = {};
        // Changes to the test's environment: "NAME=value" sets NAME, a bare
        // "NAME" takes it out.
        std::vector<std::string> environment = {};
        // Whether its standard error is read by the test (readErrors), or
        // goes where the test's own goes.
        bool readErrors = false;
    };

    // The viewer on the test's X server.
    explicit ViewerProcess(Output output = Output::pipe);
    explicit ViewerProcess(const Launch& launch);
    // The viewer with DISPLAY set to `display`, or unset when it is null, for
    // tests of a viewer that cannot open its window; its standard error is
    // read as well.
    static ViewerProcess onDisplay(const char* display);

    ~ViewerProcess(); // kills the child if it is still running
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // Everything written to standard output so far (Output::pipe only),
    // waiting up to the deadline for at least `lines` lines; readLines(0)
    // takes what is there without waiting.
    std::string readLines(size_t lines, std::chrono::milliseconds deadline = timing().output);
    // Everything written to standard error (onDisplay only), up to its end
    // or the deadline.
    std::string readErrors(std::chrono::milliseconds deadline = timing().output);

    // The exit status once the child has ended normally within the deadline;
    // nothing if it is still running or was killed by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds deadline = timing().exit);
    // The status as a shell reports it once the child has ended within the
    // deadline: its exit status, or 128 + the number of the signal that
    // killed it; nothing if it is still running.
    std::optional<int> waitForShellStatus(std::chrono::milliseconds deadline = timing().exit);
    bool running();
    std::string howItEnded() const;
    pid_t pid() const {
        return pid_;
    }

  private:
    // Waits until the child has ended or the deadline has passed.
    void waitForEnd(std::chrono::milliseconds deadline);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int errorsFd_ = -1;
    std::string output_;
    bool reaped_ = false;
    int waitStatus_ = 0;
};

void PrintTo(ViewerProcess::Output output, std::ostream* out);

} // namespace testsupport
