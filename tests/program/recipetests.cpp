// The README's troubleshooting recipes, followed as a user follows them, each
// on an X server of its own: what the viewer shows, or the message and
// status the README quotes.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "facts/windowprojection.h"
#include "picture/probes.h"
#include "picture/samepicture.h"
#include "privatedisplay.h"
#include "scenecheck.h"
#include "target/target.h"
#include "wordcheck.h"
#include "x/keypresses.h"

namespace {

using namespace testsupport;

// A recipe after which the viewer shows its scene and q ends it with
// statusQuit: the server's options, and the host DISPLAY names.
struct ShownRecipe {
    const char* name;
    std::vector<std::string> serverOptions;
    const char* host;
};

void PrintTo(const ShownRecipe& recipe, std::ostream* out) {
    *out << "Xvfb";
    for (const std::string& option : recipe.serverOptions) {
        *out << " " << option;
    }
    *out << ", DISPLAY=" << recipe.host << ":N";
}

class ShownRecipeTest : public testing::TestWithParam<ShownRecipe> {};

TEST_P(ShownRecipeTest, ShowsTheSceneAndQEndsItWithZero) {
    const PrivateDisplay display(GetParam().serverOptions, GetParam().host);
    ViewerDriver viewer;
    EXPECT_TRUE(showsTheScene(viewer, std::string("recipe-") + GetParam().name))
        << "on DISPLAY=" << display.name;
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), statusQuit)
        << "on DISPLAY=" << display.name << ": the viewer " << viewer.process.howItEnded();
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, ShownRecipeTest,
    testing::Values(
        // noScreenServerCommand, then noScreenViewerCommand, on
        // a free display
        ShownRecipe{"xvfb", {}, ""},
        // DISPLAY=remoteDisplayExample against a server started
        // with remoteServerOptions, the host this one
        ShownRecipe{"remoteDisplay", wordsOf(remoteServerOptions), "localhost"}),
    [](const testing::TestParamInfo<ShownRecipe>& info) { return std::string(info.param.name); });

// A case where the viewer can open no window: the server's options, the host
// DISPLAY names, the settings the viewer runs with, the first line the
// README quotes for the display, and the X errors it names.
struct FailingRecipe {
    const char* name;
    std::vector<std::string> serverOptions;
    const char* host;
    std::vector<std::string> environment;
    std::string (*message)(const std::string& display);
    std::vector<std::string> xErrors;
};

void PrintTo(const FailingRecipe& recipe, std::ostream* out) {
    *out << recipe.name;
}

class FailingRecipeTest : public testing::TestWithParam<FailingRecipe> {};

TEST_P(FailingRecipeTest, WritesTheQuotedMessageAndEndsWithTheQuotedStatus) {
    const FailingRecipe& recipe = GetParam();
    const PrivateDisplay display(recipe.serverOptions, recipe.host);
    ViewerProcess viewer(
        ViewerProcess::Launch{.environment = recipe.environment, .readErrors = true});
    if (!viewerTarget().endsWithoutGl) {
        // It runs on, writing nothing, and shows no scene: no window, or one
        // without the white background.
        EXPECT_FALSE(viewer.waitForShellStatus(timing().exit).has_value())
            << viewerTarget().name << " on DISPLAY=" << display.name << ": it "
            << viewer.howItEnded();
        XSession x;
        if (const Window window = x.findWindow(viewerTitle, std::chrono::milliseconds(0))) {
            const Picture picture = x.grab(window);
            EXPECT_FALSE(probeColour(picture, {3, 3}, white))
                << "on DISPLAY=" << display.name << " it shows its white background; "
                << keepPicture(picture, recipe.name);
        }
        EXPECT_EQ(viewer.readErrors(std::chrono::milliseconds(0)), "");
        EXPECT_EQ(viewer.readLines(0), "");
        return;
    }
    const std::optional<int> status = viewer.waitForShellStatus(timing().start);
    const std::string errors = viewer.readErrors();
    ASSERT_TRUE(status.has_value()) << "on DISPLAY=" << display.name << " the viewer "
                                    << viewer.howItEnded() << "; it wrote: " << errors;
    EXPECT_EQ(*status, statusNoWindow) << "on DISPLAY=" << display.name << "; it wrote: " << errors;
    EXPECT_EQ(errors.substr(0, errors.find('\n')), recipe.message(display.name))
        << "the first line on standard error, on DISPLAY=" << display.name;
    for (const std::string& xError : recipe.xErrors) {
        EXPECT_TRUE(hasWord(errors, xError))
            << "no " << xError << " among the errors, on DISPLAY=" << display.name << ": "
            << errors;
    }
    EXPECT_EQ(viewer.readLines(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, FailingRecipeTest,
    testing::Values(FailingRecipe{"indirectGl",
                                  wordsOf(remoteServerOptions),
                                  "localhost",
                                  {std::string(indirectVariable) + "=" + indirectValue},
                                  [](const std::string&) { return std::string(indirectFailure); },
                                  {std::begin(indirectXErrors), std::end(indirectXErrors)}},
                    FailingRecipe{"noGlx",
                                  wordsOf(noGlxServerOptions),
                                  "",
                                  {},
                                  [](const std::string& display) {
                                      return displayMessage(noGlxFailure, display);
                                  },
                                  {}}),
    [](const testing::TestParamInfo<FailingRecipe>& info) { return std::string(info.param.name); });

// With Caps Lock on, the letter keys give capitals, which the viewer does
// not take: a hides no axis, q does not quit, and the viewer still takes a
// drag. The viewer takes its input in the order it comes, so the drag's
// trace line shows that q, typed before it, left the viewer running. Caps
// Lock is the server's, so it is off again after each case, whatever
// happens.
void expectLetterKeysDoNothing(ViewerDriver& viewer) {
    viewer.type('a');
    // A key is taken at the start of a frame and shows in the next.
    ASSERT_TRUE(viewer.x.waitForFrames(2, timing().frame)) << viewer.process.howItEnded();
    const Picture afterA = viewer.grab();
    EXPECT_TRUE(probeNear(afterA, projectToWindow(0.9, 0, 0), 1, reddish))
        << "with Caps Lock on, a hid the axes; " << viewer.keep(afterA, "capslock-a");
    viewer.type('q');
    try {
        viewer.pointAt(150, 200);
        viewer.dragTraced(1, 1, 0, 1);
    } catch (const std::exception& failure) {
        const bool running = viewer.process.running();
        FAIL() << "with Caps Lock on, the viewer took no drag after q (" << failure.what()
               << "): it " << (running ? "was still running" : viewer.process.howItEnded());
    }
    ASSERT_EQ(viewer.process.readLines(1), traceLine("0.00980392/0"))
        << "the drag after q, with Caps Lock on: the viewer " << viewer.process.howItEnded();
}

TEST(CapsLock, LetterKeysDoNothingAndWithItOffAgainQQuits) {
    ViewerDriver viewer;
    viewer.freeze();
    XSession keyboard; // goes after the viewer's own connection
    const CapsLockOn capsLock(keyboard.display());
    expectLetterKeysDoNothing(viewer);
    viewer.x.typeKeysym(XK_Caps_Lock);
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), statusQuit)
        << "after q, with Caps Lock off again: the viewer " << viewer.process.howItEnded();
}

TEST(CapsLock, EscStillQuits) {
    XSession keyboard;
    std::optional<CapsLockOn> capsLock;
    {
        ViewerDriver viewer;
        viewer.freeze();
        capsLock.emplace(keyboard.display());
        expectLetterKeysDoNothing(viewer);
        viewer.x.typeKeysym(XK_Escape);
        EXPECT_EQ(viewer.process.waitForExit(), statusQuit)
            << "after Esc, with Caps Lock on: the viewer " << viewer.process.howItEnded();
    }
    if (viewerTarget().capsLockOutlivesItsRun) {
        // Left on, it is the next viewer's, until one started while it is
        // on turns it off.
        ViewerDriver next;
        next.x.typeKeysym(XK_Caps_Lock);
        ASSERT_TRUE(next.x.waitForFrames(2, timing().frame)) << next.process.howItEnded();
    }
}

// "A toggle flips back and forth while its key is held": the server repeats
// a held key, and the viewer takes each repeat as a press. Held past the
// server's delay before it repeats (660 ms, Xvfb's default), as long as the
// README's figure says; the count is printed for it.
TEST(KeyHeldDown, RepeatsAndTheAxesFlipBackAndForth) {
    ViewerDriver viewer;
    const auto axisShown = [](const Picture& picture) {
        return static_cast<bool>(probeNear(picture, projectToWindow(0.9, 0, 0), 1, reddish));
    };
    bool shown = axisShown(viewer.freeze());
    int flips = 0;
    KeyPressCounter presses(viewer.window);
    {
        const HeldKey hold(viewer.x.display(), XK_a);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(viewer.x.waitForFrames(1, timing().frame))
                << "no frame while a was held: the viewer " << viewer.process.howItEnded();
            if (axisShown(viewer.grab()) != shown) {
                shown = !shown;
                ++flips;
            }
        }
    }
    const int count = presses.count();
    std::printf("a held for 1.5 s reached the viewer's window as %d presses\n", count);
    ASSERT_GT(count, 1) << "a held for 1.5 s reached the viewer's window as " << count
                        << " press(es): the server did not repeat it";
    EXPECT_GE(flips, 2) << "while a was held, " << count << " presses reached the window, and the"
                        << " axes flipped " << flips << " time(s); "
                        << viewer.keep(viewer.grab(), "held-key");
}

} // namespace
