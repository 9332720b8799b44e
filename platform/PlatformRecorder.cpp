#include "platform/PlatformRecorder.h"

#include <algorithm>

#include "platform/Ads.h"
#include "platform/CrashReportLoader.h"
#include "platform/GamesService.h"
#include "platform/HostActivity.h"
#include "platform/NativeAlert.h"
#include "platform/NativeCallbacks.h"

namespace platform {

PlatformRecorder& PlatformRecorder::getInstance() {
    static PlatformRecorder instance;
    return instance;
}

std::string PlatformRecorder::quote(const std::string& argument) {
    // An empty argument becomes a pair of quotes so that it keeps its place in the line; "a b" is
    // quoted, "ab" stays bare.
    if (!argument.empty() && argument.find_first_of(" \t\n\"") == std::string::npos) return argument;
    return "\"" + argument + "\"";
}

void PlatformRecorder::record(const std::string& service, const std::string& operation,
                              const std::vector<std::string>& arguments) {
    std::string line = service + " " + operation;
    for (const auto& a : arguments) line += " " + quote(a);
    _calls.add(std::move(line));
}

void PlatformRecorder::recordLine(std::string line) { _calls.add(std::move(line)); }

bool PlatformRecorder::contains(const std::string& fragment) const {
    return std::any_of(calls().begin(), calls().end(),
                       [&](const std::string& c) { return c.find(fragment) != std::string::npos; });
}

// Counts whole lines that are equal, while contains accepts a part of a line.
size_t PlatformRecorder::count(const std::string& line) const {
    return static_cast<size_t>(std::count(calls().begin(), calls().end(), line));
}

void PlatformRecorder::reset() {
    _calls = eng::CallHistory();
    HostActivity::reset();
    Ads::reset();
    NativeAlert::reset();
    NativeCallbacks::reset();
    GamesService::reset();
    // This also disposes and unloads a loaded crash library, so a later load starts afresh.
    CrashReportLoader::getInstance().reset();
}

}  // namespace platform
