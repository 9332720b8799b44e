#pragma once
// The headless host: frames of exactly 1/60 s as fast as possible, driven by
// a command script (see README.md for the commands).
#include <iosfwd>
#include <string>

#include "hosts/HostSession.h"

namespace host {

class HeadlessHost {
public:
    explicit HeadlessHost(HostSession& session, std::ostream& out, std::ostream& err);
    // Runs the whole headless session; returns the process exit status.
    int run();
    // Runs one script line; returns false when the run must end (see status()).
    bool runCommand(const std::string& line);
    int status() const { return _status; }
    bool quitRequested() const { return _quit; }

private:
    bool frames(long long n);
    bool fail(const std::string& message);
    bool screenshot(const std::string& file);

    HostSession& _session;
    std::ostream& _out;
    std::ostream& _err;
    int _status = 0;
    bool _quit = false;
};

}  // namespace host
