// The game executable: a window when there is a display, else headless.
#include <cstdlib>
#include <iostream>

#include "hosts/HeadlessHost.h"
#include "hosts/HostOptions.h"
#include "hosts/HostSession.h"
#include "hosts/WindowMain.h"

// Exit status 2 means bad options and 1 a failed start; help ends with 0, and otherwise the host's
// own status is returned.
int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::cerr << "zintarobelle: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << host::hostUsage();
        return 0;
    }
    if (!options.headless && !host::displayAvailable()) options.headless = true;

    // Declared before either host, so it outlives them, and its destructor shuts the game down on
    // each return below.
    host::HostSession session(options);
    if (!session.start()) return 1;
    if (options.headless) {
        host::HeadlessHost headless(session, std::cout, std::cerr);
        return headless.run();
    }
    return host::runWindow(session);
}
