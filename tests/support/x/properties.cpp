// The properties a window carries for its desktop.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "xsession.h"

namespace testsupport {

std::vector<unsigned long> XSession::windowCardinals(Window window, const std::string& property) {
    std::vector<unsigned long> numbers;
    const Atom name = XInternAtom(display_, property.c_str(), False);
    // Read in pieces of up to a million numbers, as long as more is left.
    for (long offset = 0;;) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, name, offset, 1 << 20, False, XA_CARDINAL, &type,
                               &format, &count, &left, &data) != Success) {
            return {};
        }
        if (type == XA_CARDINAL && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            numbers.insert(numbers.end(), values, values + count);
        }
        XFree(data);
        if (type != XA_CARDINAL || left == 0) {
            return numbers;
        }
        offset += static_cast<long>(count);
    }
}

} // namespace testsupport
