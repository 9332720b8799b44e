#include "hosts/HostOptions.h"

#include <cstdlib>
#include <filesystem>

namespace host {

bool parseWholeNumber(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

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

bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
                error = "option --frames needs a non-negative number, got: " + v;
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n;
            if (!parseWholeNumber(v, n)) {
                error = "option --seed needs a number, got: " + v;
                return false;
            }
            out.seedGiven = true;
            out.seed = static_cast<unsigned long long>(n);
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
                h <= 0) {
                error = "option --size needs WxH, got: " + v;
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            out.clockGiven = true;
            out.clock = v;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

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
    std::filesystem::create_directories(o.dataDir, ec);
    if (o.assetDirs.empty() && std::filesystem::is_directory("assets", ec)) o.assetDirs.push_back("assets");
}

}  // namespace host
