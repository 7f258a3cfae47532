#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// An X server of the test's own, for a case that needs one the suite's
// server is not: one that listens on TCP, one without GLX, one that is to
// end under a running viewer. It is Xvfb on a display it finds free itself
// (-displayfd), with the options given after its own, and its log in a
// temporary folder of its own. It never outlives the test process.
class PrivateServer {
  public:
    // Starts `Xvfb OPTIONS...`, its screen of the depth given, and waits,
    // up to the deadline, until it answers as itself; throws, naming the
    // command and what the server wrote, if it does not.
    PrivateServer(const std::vector<std::string>& options, int depth,
                  std::chrono::milliseconds deadline);
    ~PrivateServer(); // stops the server, if it still runs, and removes its folder
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Its display's name, as DISPLAY gives it (":5"), and its number.
    std::string display() const {
        return ":" + std::to_string(number_);
    }
    int number() const {
        return number_;
    }
    // Ends the server as a shutdown does (SIGTERM), and waits until it has
    // gone: until then its display's files are still its own.
    void end();
    // What it has written so far, for messages.
    std::string log() const;

  private:
    // Starts one server; false, with the server ended, when the display it
    // took answers as another one.
    bool start(const std::vector<std::string>& options, std::chrono::milliseconds deadline);

    std::string folder_;
    pid_t pid_ = -1;
    int number_ = -1;
    int width_;
    int depth_;
};

// DISPLAY, for this process and what it starts, set to another display for
// the scope of one of these, and then put back: the test's own connections
// (XSession) and the viewer go to the display named, as from a shell where
// DISPLAY=:N was typed.
class DisplaySetting {
  public:
    explicit DisplaySetting(const std::string& display);
    ~DisplaySetting();
    DisplaySetting(const DisplaySetting&) = delete;
    DisplaySetting& operator=(const DisplaySetting&) = delete;

  private:
    bool wasSet_;
    std::string before_;
};

} // namespace testsupport
