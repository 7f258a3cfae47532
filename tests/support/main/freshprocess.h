#pragma once

#include <functional>

namespace testsupport {

// Runs checks in a new process of this test program that has run nothing
// before, for tests of the state a process starts with. Each failure there is
// reported, and fails the calling test.
void inFreshProcess(const std::function<void()>& checks);

} // namespace testsupport
