#pragma once

#include "glutapplication.h"

// An application that draws nothing, for tests of the window the framework
// opens.
class EmptyApplication : public GlutApplication {
  public:
    void display() override {}
    void reshape(unsigned int, unsigned int) override {}
};
