#include "hosts/WindowMain.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace host {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runWindow(HostSession& session) {
    eng::log("the window host is not available in this build; run with --headless");
    session.shutdown();
    return 1;
}

}  // namespace host
