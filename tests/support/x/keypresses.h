#pragma once

#include "xsession.h"

namespace testsupport {

// The key presses that reach a window, counted on a connection of its own to
// DISPLAY's server, as xev counts them: from the counter's start on.
class KeyPressCounter {
  public:
    // Throws if the display cannot be opened.
    explicit KeyPressCounter(Window window);
    ~KeyPressCounter();
    KeyPressCounter(const KeyPressCounter&) = delete;
    KeyPressCounter& operator=(const KeyPressCounter&) = delete;

    // The presses the server has reported so far.
    int count();

  private:
    Display* display_;
    int count_ = 0;
};

// The keysym's key held down, as a person holds it, for the scope of one of
// these; the server repeats it meanwhile, if it repeats keys.
class HeldKey {
  public:
    HeldKey(Display* display, unsigned long keysym);
    ~HeldKey(); // lets it go
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

  private:
    Display* display_;
    unsigned char key_;
};

// Caps Lock turned on, as a person turns it on, for the scope of one of
// these; then turned off again if it still is on. It is the server's, and
// would stay on for whatever the server runs next.
class CapsLockOn {
  public:
    explicit CapsLockOn(Display* display);
    ~CapsLockOn();
    CapsLockOn(const CapsLockOn&) = delete;
    CapsLockOn& operator=(const CapsLockOn&) = delete;

  private:
    Display* display_;
};

} // namespace testsupport
