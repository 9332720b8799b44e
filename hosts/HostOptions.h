#pragma once
// Command-line options of the game executable.
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;                 // resolved, created when missing
    std::vector<std::string> assetDirs;  // searched in order
    std::string scriptFile;              // "" none, "-" standard input
    long long frames = -1;               // -1: not given
    bool seedGiven = false;
    unsigned long long seed = 0;
    int width = 1024, height = 768;
    bool clockGiven = false;
    std::string clock;                   // "YYYY-MM-DD HH:MM:SS"
};

// Parses argv. On error returns false and sets `error` to one line naming
// the offending option.
bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error);
// Applies the defaults that depend on the environment (data and asset dirs).
void resolveHostDefaults(HostOptions& options);
const char* hostUsage();
// A whole decimal number and nothing else.
bool parseWholeNumber(const std::string& s, long long& out);

}  // namespace host
