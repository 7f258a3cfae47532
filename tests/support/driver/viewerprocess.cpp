/*
 * Starts the viewer with fork and exec, collects its output through pipes and keeps track of how
 * it ended. The constructor prepares everything that allocates memory before the fork, and returns
 * only once the exec is known to have succeeded. From then on the reading methods poll the pipes
 * against a deadline, while running() alone asks the system whether the child has ended. The
 * waiting methods go through it, and howItEnded() reports what it last found.
 */
#include "viewerprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "target/target.h"

namespace testsupport {

namespace {

std::string commandLine(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& word : command) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// The words as exec wants them, ended by a null; the strings must outlive
// the result.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The variable's name in a setting ("NAME=value") or a bare name.
std::string nameOf(const std::string& setting) {
    // Without a '=', find gives npos and substr returns the whole string, which is how a bare name
    // comes through.
    return setting.substr(0, setting.find('='));
}

// This process's environment with the launch's changes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string name = nameOf(*variable);
        // A variable named in the changes is left out here whether it is to be set or removed, so
        // a new value never stands beside the inherited one. "DISPLAY=:1" is added again below; a
        // bare "DISPLAY" is not.
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const std::string& change) { return nameOf(change) == name; })) {
            environment.emplace_back(*variable);
        }
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    return environment;
}

// Appends one read's worth of what the descriptor has; false at its end.
bool appendChunk(int fd, std::string& text) {
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A failed read counts as the end too, so callers stop in either case.
    if (got <= 0) {
        return false;
    }
    text.append(chunk, static_cast<size_t>(got));
    return true;
}

// Reads what the descriptor has until its end or the deadline.
void readUntilEnd(int fd, std::string& text, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        // A negative time-out would make poll wait without limit, so time overrun is cut to 0,
        // which still takes what is already there.
        if (poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
            return;
        }
        if (!appendChunk(fd, text)) {
            return;
        }
    }
}

} // namespace

ViewerProcess::ViewerProcess(Output output) : ViewerProcess(Launch{.output = output}) {}

ViewerProcess ViewerProcess::onDisplay(const char* display) {
    return ViewerProcess(Launch{
        .environment = {display != nullptr ? std::string("DISPLAY=") + display : "DISPLAY"},
        .readErrors = true,
    });
}

ViewerProcess::ViewerProcess(const Launch& launch) {
    const Output output = launch.output;
    std::vector<std::string> command = viewerTarget().command;
    command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
    // Built before the fork, since allocating is not allowed in the child. The pointer lists below
    // point into command and environment, so neither may change until the exec.
    std::vector<std::string> environment = environmentWith(launch.environment);
    const std::vector<char*> argv = pointersTo(command);
    const std::vector<char*> envp = pointersTo(environment);
    int pipeFds[2] = {-1, -1};
    int errorFds[2] = {-1, -1};
    int execFailure[2] = {-1, -1}; // carries errno from a failed exec
    // O_CLOEXEC keeps the pipes' own descriptors out of the viewer; the copies dup2 makes do not
    // carry the flag and stay open. It also closes the writing end of execFailure when the exec
    // succeeds, which the parent reads as end of file.
    if (((output == Output::pipe || output == Output::brokenPipe) &&
         pipe2(pipeFds, O_CLOEXEC) != 0) ||
        (launch.readErrors && pipe2(errorFds, O_CLOEXEC) != 0) ||
        pipe2(execFailure, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a test killed on time-out
        // Had the parent died before prctl took effect, no signal would come; a changed parent id
        // shows that case.
        if (getppid() != parent) {
            _exit(127);
        }
        // A shell starts a command in the background with SIGINT and SIGQUIT
        // ignored, which exec keeps; a terminal's viewer has them as the
        // default, and no signal blocked.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        for (int number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
            sigaction(number, &byDefault, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        switch (output) {
        case Output::pipe:
        case Output::brokenPipe:
            dup2(pipeFds[1], STDOUT_FILENO);
            break;
        case Output::fullDevice: {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, STDOUT_FILENO);
            close(full);
            break;
        }
        case Output::closed:
            close(STDOUT_FILENO);
            break;
        }
        if (errorFds[1] != -1) {
            dup2(errorFds[1], STDERR_FILENO);
        }
        execvpe(argv[0], argv.data(), envp.data());
        // Saved at once, because the write may set errno itself.
        const int error = errno;
        (void)!write(execFailure[1], &error, sizeof error);
        // Unlike exit, this runs no exit handlers and flushes no buffers copied from the test
        // process.
        _exit(127);
    }
    // While the parent held this end open, the read below would never see end of file after a
    // successful exec.
    close(execFailure[1]);
    // The same goes for the output pipes: their end shows only when no writing end is left open
    // here.
    for (int writingEnd : {pipeFds[1], errorFds[1]}) {
        if (writingEnd != -1) {
            close(writingEnd);
        }
    }
    if (pid_ < 0) {
        close(execFailure[0]);
        throw std::runtime_error("cannot start " + commandLine(command) + ": fork failed");
    }
    // The pipe closes on a successful exec, or brings the exec's errno.
    int error = 0;
    // Yields 0 bytes when the exec succeeded and a whole int when it failed; a read interrupted by
    // a signal is repeated.
    ssize_t got;
    while ((got = read(execFailure[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(execFailure[0]);
    if (output == Output::pipe) {
        outputFd_ = pipeFds[0];
    } else if (pipeFds[0] != -1) {
        close(pipeFds[0]);
    }
    errorsFd_ = errorFds[0];
    if (got == sizeof error) {
        // The child is reaped here because the destructor does not run for an object whose
        // constructor throws.
        waitpid(pid_, &waitStatus_, 0);
        reaped_ = true;
        throw std::runtime_error("cannot run " + commandLine(command) + ": " +
                                 std::strerror(error) + " (set SCOOTER_VIEWER to the viewer)");
    }
}

ViewerProcess::~ViewerProcess() {
    // running() reaps a child that has already ended, so the kill goes only to a process whose id
    // is still its own.
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &waitStatus_, 0);
    }
    for (int fd : {outputFd_, errorsFd_}) {
        if (fd != -1) {
            close(fd);
        }
    }
}

// output_ keeps the text of earlier calls, so `lines` counts from the viewer's start: with two
// lines read before, readLines(3) waits for one more. On a passed deadline or the end of the
// output, the result may hold fewer.
std::string ViewerProcess::readLines(size_t lines, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (outputFd_ != -1) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        const bool enough =
            static_cast<size_t>(std::count(output_.begin(), output_.end(), '\n')) >= lines;
        // Whatever is there is always taken; beyond that, wait only while
        // lines are missing and time is left.
        pollfd ready{outputFd_, POLLIN, 0};
        if (poll(&ready, 1, enough ? 0 : static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
            // Nothing more to take ends the loop if the lines are there or time is up; otherwise
            // poll came back early, as on a signal, and is tried again.
            if (enough || left.count() <= 0) {
                break;
            }
            continue;
        }
        if (!appendChunk(outputFd_, output_)) {
            break;
        }
    }
    return output_;
}

std::string ViewerProcess::readErrors(std::chrono::milliseconds deadline) {
    std::string errors;
    if (errorsFd_ != -1) {
        // Nothing is kept between calls: each returns just the text it read itself.
        readUntilEnd(errorsFd_, errors, deadline);
    }
    return errors;
}

bool ViewerProcess::running() {
    // A child's status can be collected only once, so reaped_ stops a second request; waitStatus_
    // has meaning only after it is set.
    if (!reaped_ && waitpid(pid_, &waitStatus_, WNOHANG) == pid_) {
        reaped_ = true;
    }
    return !reaped_;
}

void ViewerProcess::waitForEnd(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The child is checked before the clock, so even a zero deadline notices one that has ended.
    while (running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::optional<int> ViewerProcess::waitForExit(std::chrono::milliseconds deadline) {
    waitForEnd(deadline);
    if (!reaped_ || !WIFEXITED(waitStatus_)) {
        return std::nullopt;
    }
    return WEXITSTATUS(waitStatus_);
}

std::optional<int> ViewerProcess::waitForShellStatus(std::chrono::milliseconds deadline) {
    waitForEnd(deadline);
    if (!reaped_) {
        return std::nullopt;
    }
    // A viewer killed by SIGTERM, signal 15, gives 143.
    return WIFSIGNALED(waitStatus_) ? 128 + WTERMSIG(waitStatus_) : WEXITSTATUS(waitStatus_);
}

// Goes by the last check made and does not look again, so a child that has ended since still reads
// as running.
std::string ViewerProcess::howItEnded() const {
    if (!reaped_) {
        return "still running";
    }
    if (WIFSIGNALED(waitStatus_)) {
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus_));
    }
    return "exited with status " + std::to_string(WEXITSTATUS(waitStatus_));
}

void PrintTo(ViewerProcess::Output output, std::ostream* out) {
    // Indexed by the enumerator's value, so the order must match that of Output.
    static const char* const names[] = {"standard output on a pipe", "a broken pipe", "/dev/full",
                                        "no standard output"};
    *out << names[static_cast<int>(output)];
}

} // namespace testsupport
