#pragma once
// Runs the real game executable headless on a script, as a player's script
// would, and collects what it prints.
#include <filesystem>
#include <string>

namespace testing_support {

struct HostRun {
    int status = -1;
    std::string out, err;
};

// `dir` holds the script and the data folder ("data" inside it), which
// outlives the run so a second run sees what the first saved.
HostRun runHost(const std::filesystem::path& dir, const std::string& script, const std::string& extraArgs = "");

// A fresh folder under the temporary directory.
std::filesystem::path makeTempDir(const std::string& prefix);

}  // namespace testing_support
