#pragma once
// The desktop host's main loop.
#include "hosts/HostSession.h"

namespace host {

bool displayAvailable();
// Runs frames in real time until the window closes; returns the exit status.
int runWindow(HostSession& session);

}  // namespace host
