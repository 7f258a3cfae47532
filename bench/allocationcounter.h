#pragma once

#include <map>
#include <string>

// Counts heap allocations (malloc and its relatives, operator new) while
// switched on, by the shared object whose code asked for them: the caller's
// address tells which.
void startCountingAllocations();

// Allocations since the start, by the file name of the object that called
// the allocator; the executable itself (the viewer and framework are linked
// into it) is "the viewer".
std::map<std::string, long> stopCountingAllocations();
