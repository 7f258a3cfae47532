// The manual page's exit statuses, for the ways the viewer's run can end
// other than its quit keys: its X server gone, its connection broken, its
// window destroyed by another client, and signals.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/viewerprocess.h"
#include "facts/viewerfacts.h"
#include "privatedisplay.h"
#include "target/target.h"
#include "x/otherclient.h"
#include "x/xsession.h"

namespace testsupport {
void PrintTo(const SignalStatus& entry, std::ostream* out) {
    *out << "SIG" << entry.signal << ", status " << entry.status;
}
} // namespace testsupport

namespace {

using namespace testsupport;

// The viewer's window on DISPLAY, once it is there; 0 if the viewer ends or
// the deadline passes first.
Window viewerWindow(XSession& x, ViewerProcess& viewer) {
    return x.findWindow(viewerTitle, timing().start, [&viewer] { return viewer.running(); });
}

// The text with each run of spaces made one, as Xlib's lines have two at
// places.
std::string squeezed(std::string text) {
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
}

// Whether the errors hold one of the messages the manual page quotes for a
// lost server, for this display: Xlib's whole line with its name in place of
// ":0", or a line that begins as the other does and names it.
bool namesTheLostServer(const std::string& errors, const std::string& display) {
    std::string whole = lostServerMessage;
    whole.replace(whole.find(":0"), 2, display);
    std::istringstream lines(squeezed(errors));
    for (std::string line; std::getline(lines, line);) {
        if (line.find(whole) != std::string::npos ||
            (line.rfind(lostServerOtherStart, 0) == 0 &&
             line.find('"' + display + '"') != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// Prints how the viewer ended and the first line it wrote to standard error,
// for docs/measurements.md's table of exit statuses.
void printEnding(const std::string& how, const std::optional<int>& status,
                 const std::string& errors) {
    std::printf("%s: %s, \"%s\"\n", how.c_str(),
                status ? ("status " + std::to_string(*status)).c_str() : "runs on",
                errors.substr(0, errors.find('\n')).c_str());
}

enum class Loss { serverEnds, connectionKilled };

void PrintTo(Loss loss, std::ostream* out) {
    *out << (loss == Loss::serverEnds ? "the X server ends" : "xkill breaks the connection");
}

class LostServerTest : public testing::TestWithParam<Loss> {};

TEST_P(LostServerTest, EndsWithTheNoWindowStatusAndXlibsMessageNamingTheDisplay) {
    PrivateDisplay display;
    ViewerProcess viewer(ViewerProcess::Launch{.readErrors = true});
    {
        // The test's own connection goes before the server does.
        XSession x;
        const Window window = viewerWindow(x, viewer);
        ASSERT_NE(window, 0u) << "the viewer showed no window: it " << viewer.howItEnded();
        if (GetParam() == Loss::connectionKilled) {
            killClientOf(x.display(), window);
        }
    }
    if (GetParam() == Loss::serverEnds) {
        display.server.end();
    }
    const std::optional<int> status = viewer.waitForShellStatus();
    const std::string errors = viewer.readErrors();
    printEnding(testing::PrintToString(GetParam()), status, errors);
    EXPECT_EQ(status, statusNoWindow)
        << "the viewer " << viewer.howItEnded() << "; it wrote: " << errors;
    EXPECT_TRUE(namesTheLostServer(errors, display.name))
        << "none of \"" << lostServerMessage << "\" (for " << display.name
        << ") or a line beginning \"" << lostServerOtherStart << "\" naming \"" << display.name
        << "\"; the viewer wrote: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Losses, LostServerTest,
                         testing::Values(Loss::serverEnds, Loss::connectionKilled),
                         [](const testing::TestParamInfo<Loss>& info) {
                             return info.param == Loss::serverEnds
                                        ? std::string("serverEnds")
                                        : std::string("connectionKilled");
                         });

// The manual page allows either: the next frame fails with an X error such
// as BadDrawable, and the no-window status; or the viewer runs on with no
// window and writes nothing. The X errors of a request on a window that has
// gone are BadDrawable (a drawing request: the documents' example, which
// GLX reports as GLXBadDrawable) and BadWindow (a window request, such as a
// property change, which comes first at times: once in 17 native runs).
constexpr const char* goneWindowErrors[] = {destroyedWindowError, "BadWindow"};

TEST(DestroyedWindow, EndsWithTheXErrorOrRunsOnWritingNothing) {
    ViewerProcess viewer(ViewerProcess::Launch{.readErrors = true});
    XSession x;
    const Window window = viewerWindow(x, viewer);
    ASSERT_NE(window, 0u) << "the viewer showed no window: it " << viewer.howItEnded();
    destroyWindow(x.display(), window);
    const std::optional<int> status = viewer.waitForShellStatus();
    if (status.has_value()) {
        const std::string errors = viewer.readErrors();
        printEnding("another client destroys the window", status, errors);
        EXPECT_EQ(*status, statusNoWindow) << "the viewer wrote: " << errors;
        EXPECT_TRUE(
            std::any_of(std::begin(goneWindowErrors), std::end(goneWindowErrors),
                        [&](const char* error) { return errors.find(error) != std::string::npos; }))
            << "no " << destroyedWindowError << " nor " << goneWindowErrors[1]
            << " among the errors: " << errors;
    } else {
        printEnding("another client destroys the window", status, "");
        EXPECT_FALSE(windowExists(x.display(), window)) << "the viewer's window is still there";
        EXPECT_EQ(viewer.readErrors(std::chrono::milliseconds(0)), "")
            << "it runs on with no window, and writes to standard error";
        EXPECT_EQ(viewer.readLines(0), "") << "it runs on with no window, and writes";
    }
}

int signalNumber(const std::string& name) {
    if (name == "TERM") {
        return SIGTERM;
    }
    if (name == "INT") {
        return SIGINT;
    }
    throw std::invalid_argument("no signal SIG" + name + " known to the tests");
}

class SignalTest : public testing::TestWithParam<SignalStatus> {};

// Started as from a terminal, with SIGINT at its default.
TEST_P(SignalTest, EndsWithTheShellsStatusForIt) {
    ViewerProcess viewer;
    XSession x;
    ASSERT_NE(viewerWindow(x, viewer), 0u)
        << "the viewer showed no window: it " << viewer.howItEnded();
    kill(viewer.pid(), signalNumber(GetParam().signal));
    const std::vector<std::string>& asCtrlC = viewerTarget().signalsAsCtrlC;
    if (std::find(asCtrlC.begin(), asCtrlC.end(), GetParam().signal) != asCtrlC.end()) {
        const std::optional<int> status = viewer.waitForShellStatus(timing().quit);
        printEnding(std::string("SIG") + GetParam().signal + ", as Ctrl+C", status, "");
        EXPECT_TRUE(!status.has_value() || *status == viewerTarget().ctrlCStatus)
            << viewerTarget().name << " takes SIG" << GetParam().signal
            << " as Ctrl+C: it runs on, or ends with " << viewerTarget().ctrlCStatus << "; it "
            << viewer.howItEnded();
        return;
    }
    const std::optional<int> status = viewer.waitForShellStatus();
    printEnding(std::string("SIG") + GetParam().signal, status, "");
    EXPECT_EQ(status, GetParam().status)
        << "after SIG" << GetParam().signal << ", the viewer " << viewer.howItEnded();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::ValuesIn(signalStatuses),
                         [](const testing::TestParamInfo<SignalStatus>& info) {
                             return std::string(info.param.signal);
                         });

} // namespace
