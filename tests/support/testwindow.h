#pragma once

#include <chrono>
#include <functional>
#include <string>

// The one GLUT window of a test process (freeglut allows one initialisation
// per process), opened through the framework on first use with its bridges
// registered, and mapped.
void ensureTestWindow();

class XSession;
using Window = unsigned long; // X's window id, named without Xlib's header,
                              // whose macros clash with GoogleTest's

// Where a test that sends input or reads the screen puts the window: clear of
// the windows of other test processes, which open at the top left.
constexpr int testWindowLeft = 800;
constexpr int testWindowTop = 500;
// Moves the window there and waits until GLUT sees it fully visible.
Window placeTestWindowOnScreen(XSession& x);

// Waits until GL has drawn everything and the X server has shown it.
void finishFrameOnScreen();

// Unique to this process, so that each test finds its own window.
std::string testWindowTitle();

// Resets the GL state that the viewer sets, to values that differ from both
// GL's defaults and the viewer's, so that a test sees what the code set.
void resetGlState();

// Runs GLUT's event loop one pass at a time until done() holds or the
// deadline passes; returns done().
bool pumpEventsUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Handles whatever events are pending now.
void pumpPendingEvents();
