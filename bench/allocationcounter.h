#pragma once

// Counts heap allocations while switched on: all of them, and those made by
// this executable's own code (the viewer and framework are linked into it;
// GL, GLU and GLUT are shared libraries outside it).
struct AllocationCount {
    long all = 0;
    long own = 0;
};

void startCountingAllocations();
AllocationCount stopCountingAllocations();
