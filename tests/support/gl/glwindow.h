#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "driver/timing.h"

namespace testsupport {

// The one GLUT window of a test process (freeglut allows one initialisation
// per process), opened through the framework on first use with its bridges
// registered, and mapped.
void ensureTestWindow();

// Unique to this process, so that each test finds its own window.
std::string testWindowTitle();

// What GLUT last reported of the window's visibility (GLUT_HIDDEN and so on).
int testWindowStatus();

// Runs GLUT's event loop one pass at a time until done() holds or the
// deadline passes; returns done().
bool pumpEventsUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds deadline = timing().events);

// Handles whatever events are pending now.
void pumpPendingEvents();

} // namespace testsupport
