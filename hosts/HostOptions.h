#pragma once
// Command-line options of the game executable.
#include <ctime>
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
    std::time_t clockTime = 0;           // the same, read as local time
};

// The largest window side: the renderer's limit for one picture.
constexpr int kMaxWindowSide = 16384;

// Parses argv. On error returns false and sets `error` to one line naming
// the offending option.
bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error);
// Applies the defaults that depend on the environment (data and asset dirs).
void resolveHostDefaults(HostOptions& options);
const char* hostUsage();
// The number parsers of the options and the script: a number and nothing
// else, and false for one its type cannot hold (never a saturated value).
bool parseWholeNumber(const std::string& s, long long& out);
// No sign; 0 .. 2^64 - 1.
bool parseUnsignedNumber(const std::string& s, unsigned long long& out);
// "inf" and "nan" are read as such; finite text beyond the type's range is refused.
bool parseRealNumber(const std::string& s, double& out);
bool parseRealNumber(const std::string& s, float& out);

}  // namespace host
