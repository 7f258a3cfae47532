/*
 * Starts the viewer as a child process in two ways. ViewerProcess forks by hand, which lets it
 * choose the child's standard output and tie the child's life to the test's, and then keeps hold
 * of a live child; runViewerToEnd spawns one, waits for its end and returns what it wrote. Both
 * take their command from viewerCommand. Within ViewerProcess, running() is where a child's end is
 * noticed and its wait status stored, so howItEnded() says "still running" until running() or
 * waitForExit() has been called after the end.
 */
#include "viewerprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

std::vector<std::string> viewerCommand() {
    const char* command = std::getenv("SCOOTER_VIEWER");
    // A variable that is set but empty counts as unset.
    std::istringstream words(command != nullptr && *command != '\0' ? command
                                                                    : SCOOTER_VIEWER_DEFAULT);
    std::vector<std::string> argv;
    // Words are split at white space alone, with no quoting, so a path with a blank in it becomes
    // two arguments.
    for (std::string word; words >> word;) {
        argv.push_back(word);
    }
    return argv;
}

ViewerBuild viewerBuild() {
    for (const std::string& word : viewerCommand()) {
        // The size test keeps the subtraction from wrapping round on short words: "wine" has 4
        // characters and is passed over, while "viewer.exe" has 10 and is compared from position
        // 6.
        if (word.size() > 4 && word.compare(word.size() - 4, 4, ".exe") == 0) {
            return ViewerBuild::windows;
        }
    }
    return ViewerBuild::native;
}

namespace {

std::string commandLine(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& word : command) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// The command as execvp wants it; the strings must outlive the result.
std::vector<char*> argumentsOf(std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    // execvp and posix_spawnp find the end of the arguments by this null.
    argv.push_back(nullptr);
    return argv;
}

} // namespace

ViewerProcess::ViewerProcess(Output output) {
    std::vector<std::string> command = viewerCommand();
    // Built before the fork, since allocating memory in the child would not be async-signal-safe.
    const std::vector<char*> argv = argumentsOf(command);
    int pipeFds[2] = {-1, -1};
    int execFailure[2] = {-1, -1}; // carries errno from a failed exec
    if (((output == Output::pipe || output == Output::brokenPipe) &&
         pipe2(pipeFds, O_CLOEXEC) != 0) ||
        pipe2(execFailure, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a test killed on time-out
        // If the test died before prctl took effect, no death signal would ever come; a changed
        // parent gives that away.
        if (getppid() != parent) {
            _exit(127);
        }
        switch (output) {
        case Output::pipe:
        case Output::brokenPipe:
            // The copy made by dup2 lacks close-on-exec, so it survives the exec while both
            // original ends close.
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
        execvp(argv[0], argv.data());
        const int error = errno;
        (void)!write(execFailure[1], &error, sizeof error);
        _exit(127);
    }
    // While the parent held this end open, the read below would never see the end of the pipe
    // after a successful exec.
    close(execFailure[1]);
    if (pipeFds[1] != -1) {
        close(pipeFds[1]);
    }
    if (pid_ < 0) {
        close(execFailure[0]);
        throw std::runtime_error("cannot start " + commandLine(command) + ": fork failed");
    }
    // The pipe closes on a successful exec, or brings the exec's errno.
    int error = 0;
    ssize_t got;
    while ((got = read(execFailure[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(execFailure[0]);
    if (output == Output::pipe) {
        outputFd_ = pipeFds[0];
    } else if (pipeFds[0] != -1) {
        close(pipeFds[0]);
    }
    // Zero bytes mean that the exec went through. A whole int means that it failed, and the child
    // is reaped here because the destructor does not run for a constructor that throws.
    if (got == sizeof error) {
        waitpid(pid_, &waitStatus_, 0);
        reaped_ = true;
        throw std::runtime_error("cannot run " + commandLine(command) + ": " +
                                 std::strerror(error) + " (set SCOOTER_VIEWER to the viewer)");
    }
}

ViewerProcess::~ViewerProcess() {
    // running() reaps a child that has already ended, so the signal goes only to a process id that
    // is still this child's.
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &waitStatus_, 0);
    }
    if (outputFd_ != -1) {
        close(outputFd_);
    }
}

std::string ViewerProcess::readLines(size_t lines, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // For outputs other than Output::pipe there is no descriptor, and the result is empty at once.
    while (outputFd_ != -1) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // Counts all the text since the start, not just this call's: with two lines already read,
        // readLines(3) waits for one more.
        const bool enough =
            static_cast<size_t>(std::count(output_.begin(), output_.end(), '\n')) >= lines;
        // Whatever is there is always taken; beyond that, wait only while
        // lines are missing and time is left.
        pollfd ready{outputFd_, POLLIN, 0};
        // A negative timeout would make poll wait for ever, hence the clamp at 0.
        if (poll(&ready, 1, enough ? 0 : static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
            if (enough || left.count() <= 0) {
                break;
            }
            // An interrupted poll also lands here and goes round again with the time that remains.
            continue;
        }
        char chunk[4096];
        const ssize_t got = read(outputFd_, chunk, sizeof chunk);
        // At the end of the output the text so far is returned, even if lines are still missing.
        if (got <= 0) {
            break;
        }
        output_.append(chunk, static_cast<size_t>(got));
    }
    return output_;
}

bool ViewerProcess::running() {
    // Once reaped, the process id may be given to another process, so waitpid is not asked again.
    if (!reaped_ && waitpid(pid_, &waitStatus_, WNOHANG) == pid_) {
        reaped_ = true;
    }
    return !reaped_;
}

std::optional<int> ViewerProcess::waitForExit(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // running() comes first, so a child that has already ended is noticed even with a deadline of
    // zero.
    while (running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!reaped_ || !WIFEXITED(waitStatus_)) {
        return std::nullopt;
    }
    return WEXITSTATUS(waitStatus_);
}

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
    // Indexed by the enum's value, so the order must stay that of ViewerProcess::Output.
    static const char* const names[] = {"standard output on a pipe", "a broken pipe", "/dev/full",
                                        "no standard output"};
    *out << names[static_cast<int>(output)];
}

namespace {

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return text;
}

} // namespace

FinishedRun runViewerToEnd(const char* display, std::chrono::milliseconds deadline) {
    std::vector<std::string> command = viewerCommand();
    const std::vector<char*> argv = argumentsOf(command);
    int output[2], errors[2];
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);

    // A copy, because setenv may invalidate the pointer that getenv returned. hadDisplay tells an
    // empty DISPLAY from an unset one when it is put back.
    const std::string previous = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    const bool hadDisplay = getenv("DISPLAY") != nullptr;
    // The child inherits the test's own environment through environ, so DISPLAY is changed here
    // just for the spawn and restored right after it.
    display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    hadDisplay ? setenv("DISPLAY", previous.c_str(), 1) : unsetenv("DISPLAY");
    posix_spawn_file_actions_destroy(&actions);
    // readAll reads to the end of the pipe, which cannot come while the test itself holds a
    // writing end.
    close(output[1]);
    close(errors[1]);
    if (spawned != 0) {
        close(output[0]);
        close(errors[0]);
        throw std::runtime_error("cannot run " + commandLine(command) + ": " +
                                 std::strerror(spawned));
    }

    FinishedRun run;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child killed at the deadline did not exit normally, so run.status stays empty.
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.output = readAll(output[0]);
    run.errors = readAll(errors[0]);
    return run;
}

} // namespace testsupport
