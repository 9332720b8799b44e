/*
 * Turns the command line into a HostOptions and supplies the strict number parsers that the script
 * commands share. parseHostOptions() stops at the first bad option with a message in error;
 * resolveHostDefaults() then fills in folders left empty, so it belongs after parsing. The parsers
 * take the whole text or nothing and write their output only on success, so a refused value leaves
 * the caller's variable untouched.
 */
#include "hosts/HostOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/WallClock.h"

namespace host {

namespace {

bool plainNumberText(const std::string& s) {
    // strto* would skip leading blanks; a value is the whole token or nothing.
    return !s.empty() && !std::isspace(static_cast<unsigned char>(s[0]));
}

// True when the text itself names an infinity or a NaN (not an overflow).
bool namesNonFinite(const std::string& s) {
    // Lower-casing first lets "INF", "-Infinity" and "NaN" all match.
    std::string lower;
    for (char c : s) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

// "WxH" with both sides 1..kMaxWindowSide.
bool parseSize(const std::string& v, int& w, int& h) {
    // The split is at the first x, so "800x600x2" leaves "600x2" for the height, which is not a
    // whole number and is refused.
    size_t x = v.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseWholeNumber(v.substr(0, x), a) || !parseWholeNumber(v.substr(x + 1), b)) return false;
    // Compared as long long before the casts, so a huge side cannot wrap into the allowed range.
    if (a < 1 || b < 1 || a > kMaxWindowSide || b > kMaxWindowSide) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

bool parseWholeNumber(const std::string& s, long long& out) {
    if (!plainNumberText(s)) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a leftover ERANGE would make a good
    // number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Anything left after the digits is refused, such as "12a" or "5 ". In base 10, "0x10" stops
    // at the x and is refused as well.
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseUnsignedNumber(const std::string& s, unsigned long long& out) {
    // strtoull would take "-1" for 2^64 - 1.
    if (!plainNumberText(s) || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseRealNumber(const std::string& s, double& out) {
    if (!plainNumberText(s)) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // An infinite result is accepted only if the text asked for it: "inf" passes, while "1e999"
    // overflows and is refused. Callers that need a finite value must test for it themselves.
    if (*end != '\0' || (!std::isfinite(v) && !namesNonFinite(s))) return false;
    out = v;
    return true;
}

bool parseRealNumber(const std::string& s, float& out) {
    if (!plainNumberText(s)) return false;
    char* end = nullptr;
    // strtof applies the float range directly, so "1e39" is refused here although the double
    // version accepts it.
    float v = std::strtof(s.c_str(), &end);
    if (*end != '\0' || (!std::isfinite(v) && !namesNonFinite(s))) return false;
    out = v;
    return true;
}

// This text is kept by hand, so an option added to parseHostOptions() needs its line here too.
const char* hostUsage() {
    return "usage: zintarobelle [options]\n"
           "  --headless            no window; fixed 1/60 s frames, as fast as possible\n"
           "  --data DIR            writable folder for settings and photos\n"
           "  --assets DIR          asset folder searched first (may repeat)\n"
           "  --script FILE         read commands from FILE ('-' for standard input)\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed of the game's random source\n"
           "  --size WxH            window size in pixels (default 1024x768)\n"
           "  --clock 'YYYY-MM-DD HH:MM:SS'  start the wall clock at this local time\n"
           "  --help                this text\n";
}

// A repeated option overrides the earlier one, except --assets, which collects folders in the
// order given. On failure, out keeps what was set before the bad option.
bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value as an
        // option. The next argument is taken whatever it looks like, even if it starts with "--".
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--data") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            out.assetDirs.push_back(v);
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.scriptFile = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long long n;
            if (!parseWholeNumber(v, n) || n < 0) {
                error = "option --frames needs a whole number from 0 to 9223372036854775807, got: " + v;
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Negative seeds are taken as their 64-bit pattern.
            long long negative = 0;
            unsigned long long n = 0;
            // The signed parser handles a leading minus and the unsigned one the rest, so the
            // accepted range runs from -2^63 to 2^64 - 1. "-1" becomes 18446744073709551615.
            if (!(v.size() > 1 && v[0] == '-' && parseWholeNumber(v, negative)) && !parseUnsignedNumber(v, n)) {
                error = "option --seed needs a whole number that fits in 64 bits, got: " + v;
                return false;
            }
            out.seedGiven = true;
            out.seed = v[0] == '-' ? static_cast<unsigned long long>(negative) : n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                error = "option --size needs WxH, each 1 to " + std::to_string(kMaxWindowSide) + ", got: " + v;
                return false;
            }
        } else if (a == "--clock") {
            if (!value(v)) return false;
            if (!eng::WallClock::parseLocalTime(v, out.clockTime)) {
                error = "option --clock needs a local time 'YYYY-MM-DD HH:MM:SS' of the years 1900 to 9999, got: " + v;
                return false;
            }
            out.clockGiven = true;
            // The text is kept beside the parsed time.
            out.clock = v;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

// A folder given by option wins, then XDG_DATA_HOME, then HOME, then a folder under the working
// directory. A variable that is set but empty counts as unset.
void resolveHostDefaults(HostOptions& o) {
    if (o.dataDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            o.dataDir = std::string(xdg) + "/zintarobelle";
        else if (home && *home)
            o.dataDir = std::string(home) + "/.local/share/zintarobelle";
        else
            o.dataDir = "./zintarobelle-data";
    }
    std::error_code ec;
    // The error_code forms report failure through ec instead of throwing, so a folder that cannot
    // be created does not raise an exception here.
    std::filesystem::create_directories(o.dataDir, ec);
    // "assets" is looked up relative to the working directory, and only when no --assets option
    // was given.
    if (o.assetDirs.empty() && std::filesystem::is_directory("assets", ec)) o.assetDirs.push_back("assets");
}

}  // namespace host
