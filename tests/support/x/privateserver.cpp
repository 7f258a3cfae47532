#include "privateserver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr int displayFd = 3; // where the server is told to write its display's number

std::string commandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// Reads the number the server writes once it accepts connections; -1 if
// it ends, or the deadline passes, first.
int readDisplayNumber(int fd, pid_t server, std::chrono::steady_clock::time_point end) {
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return -1;
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 50)));
        if (polled < 0 && errno != EINTR) {
            return -1;
        }
        if (polled > 0) {
            char chunk[32];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got <= 0) {
                return -1; // the server closed it without a number: it has ended
            }
            text.append(chunk, static_cast<size_t>(got));
        } else if (waitpid(server, nullptr, WNOHANG) == server) {
            return -1;
        }
    }
    return std::atoi(text.c_str());
}

// The width of the screen that answers at the display, or 0 if none does.
int screenWidthAt(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return 0;
    }
    const int width = DisplayWidth(connection, DefaultScreen(connection));
    XCloseDisplay(connection);
    return width;
}

} // namespace

PrivateServer::PrivateServer(const std::vector<std::string>& options, int depth,
                             std::chrono::milliseconds deadline)
    // A width of this process's own: a server that answers at the display
    // with another (one in a chroot, whose lock file is not in this /tmp but
    // whose abstract socket is shared) is told apart, and another display
    // is taken.
    : width_(1280 + static_cast<int>(getpid() % 200)), depth_(depth) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::string pattern = (temporary / "private-xserver.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for a private X server in " +
                                 temporary.string() + ": " + std::strerror(errno));
    }
    folder_ = pattern;
    for (int tries = 1; tries <= 10; ++tries) {
        if (start(options, deadline)) {
            return;
        }
    }
    const std::string what = log();
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("no private X server (Xvfb " + commandLine(options) +
                             ") answered as itself on a display of its own in 10 tries: " + what);
}

bool PrivateServer::start(const std::vector<std::string>& options,
                          std::chrono::milliseconds deadline) {
    std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(displayFd),
                                      // Without a reset each time its last client goes, which
                                      // refuses connections meanwhile.
                                      "-noreset", "-screen", "0",
                                      std::to_string(width_) + "x1024x" + std::to_string(depth_)};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string logPath = folder_ + "/xvfb.log";
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM); // it goes with the test, however the test ends
        if (getppid() != parent) {
            _exit(127);
        }
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        if (numberPipe[1] == displayFd) {
            fcntl(displayFd, F_SETFD, 0);
        } else {
            dup2(numberPipe[1], displayFd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(numberPipe[1]);
    if (pid_ < 0) {
        close(numberPipe[0]);
        throw std::runtime_error("cannot start " + commandLine(words) + ": fork failed");
    }
    number_ = readDisplayNumber(numberPipe[0], pid_, std::chrono::steady_clock::now() + deadline);
    close(numberPipe[0]);
    if (number_ < 0) {
        const std::string what = log();
        end();
        std::filesystem::remove_all(folder_);
        throw std::runtime_error(commandLine(words) + " did not start within " +
                                 std::to_string(deadline.count()) + " ms: " + what);
    }
    if (screenWidthAt(display()) == width_) {
        return true;
    }
    end();
    return false;
}

PrivateServer::~PrivateServer() {
    end();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PrivateServer::end() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

std::string PrivateServer::log() const {
    std::ifstream in(folder_ + "/xvfb.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DisplaySetting::DisplaySetting(const std::string& display) {
    const char* before = std::getenv("DISPLAY");
    wasSet_ = before != nullptr;
    before_ = wasSet_ ? before : "";
    setenv("DISPLAY", display.c_str(), 1);
}

DisplaySetting::~DisplaySetting() {
    if (wasSet_) {
        setenv("DISPLAY", before_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

} // namespace testsupport
