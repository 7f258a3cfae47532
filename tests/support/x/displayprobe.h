#pragma once

#include <string>

namespace testsupport {

// What is at the X display of this name (DISPLAY's form, ":1" or ":1.0"),
// found without Xlib: nothing at all, a socket that refuses connections, or
// a server and what it answers a connection without authorisation (such as
// "Maximum number of clients reached"). For the message of a connection that
// Xlib could not open.
std::string whatIsAtDisplay(const std::string& name);

} // namespace testsupport
