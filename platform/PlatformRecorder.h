#pragma once
// Every call the game makes to the host and the plug-ins, as text lines
// "<service> <operation> <arguments>" (the headless host's `calls` command).
#include <string>
#include <vector>

#include "engine/base/CallHistory.h"

namespace platform {

class PlatformRecorder {
public:
    static PlatformRecorder& getInstance();

    // Arguments are joined with spaces; an empty one or one with blanks in it
    // is put in double quotes so the line still reads unambiguously.
    void record(const std::string& service, const std::string& operation,
                const std::vector<std::string>& arguments = {});
    void recordLine(std::string line);

    // The newest calls, oldest first (see eng::CallHistory).
    const std::vector<std::string>& calls() const { return _calls.lines(); }
    const eng::CallHistory& history() const { return _calls; }
    eng::CallHistory& history() { return _calls; }
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& line) const;

    // Forgets the calls and puts every stand-in (host registry, ads, alerts,
    // crash loader) back to its start state.
    void reset();

    static std::string quote(const std::string& argument);

private:
    PlatformRecorder() = default;
    eng::CallHistory _calls;
};

}  // namespace platform
