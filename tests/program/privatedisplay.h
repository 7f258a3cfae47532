#pragma once

// A case's own X server, for a recipe or an exit status that needs one the
// suite's server is not, with DISPLAY pointing at it for the test's
// connections and the viewer alike.

#include <string>
#include <vector>

#include "driver/timing.h"
#include "x/otherclient.h"
#include "x/privateserver.h"
#include "x/xsession.h"

namespace testsupport {

// The depth of the suite's screen, so that the program tests' 16-bit run
// runs these cases on 16-bit servers too.
inline int suiteDepth() {
    XSession x;
    return screenDepth(x.display());
}

struct PrivateDisplay {
    // The server started with the options given; DISPLAY is `host` and its
    // display (":N" with no host, "localhost:N" over TCP).
    explicit PrivateDisplay(const std::vector<std::string>& options = {},
                            const std::string& host = "")
        : server(options, suiteDepth(), timing().start), name(host + server.display()),
          setting(name) {}

    PrivateServer server;
    const std::string name; // as DISPLAY has it
    DisplaySetting setting;
};

} // namespace testsupport
