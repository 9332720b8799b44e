/*
 * Writes the script to a file, runs the executable through the shell and reads its output to the
 * end before taking the exit status. Standard error goes to a file, which keeps it apart from the
 * piped output.
 */
#include "HostRunner.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

namespace testing_support {

std::filesystem::path makeTempDir(const std::string& prefix) {
    static std::mt19937_64 r(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(r()));
    std::filesystem::create_directories(dir);
    return dir;
}

HostRun runHost(const std::filesystem::path& dir, const std::string& script, const std::string& extraArgs) {
    auto scriptFile = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the host opens it.
    std::ofstream(scriptFile) << script;
    auto errFile = dir / "stderr.txt";
    // extraArgs goes in unquoted so that the shell splits it into options; a value with spaces
    // needs its own quotes.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC '") + ZB_HOST_EXE +
                      "' --headless --data '" + (dir / "data").string() + "' --script '" + scriptFile.string() +
                      "' " + extraArgs + " 2>'" + errFile.string() + "'";
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    // A run ended by a signal has no exit code and gives -1, as does a failed popen.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

}  // namespace testing_support
