/*
 * Finds the crash library in one folder, opens it, binds its functions and then forwards user
 * data, keys and log messages to it through one handle. That handle is the single sign of being
 * live: load sets it only after every step has worked, and the forwarding calls check it first.
 * The folder must be set before load, because the first attempt, good or bad, is the one that
 * counts until reset.
 */
#include "platform/CrashReportLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <type_traits>

#include "engine/base/Log.h"
#include "platform/PlatformRecorder.h"

namespace fs = std::filesystem;

namespace platform {

CrashReportLoader& CrashReportLoader::getInstance() {
    static CrashReportLoader instance;
    return instance;
}

CrashReportLoader::CrashReportLoader() : _folder(defaultLibraryFolder()) {}

CrashReportLoader::~CrashReportLoader() { unload(); }

std::string CrashReportLoader::defaultLibraryFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the fallback is still an absolute path, so locate simply finds
    // nothing there.
    if (ec || exe.empty()) return "/nonexistent/lib";
    return (exe.parent_path() / "lib").string();
}

void CrashReportLoader::setLibraryFolder(const std::string& absoluteDir) {
    if (absoluteDir.empty() || absoluteDir[0] != '/') {
        eng::log("crash reports: library folder must be absolute, ignored: %s", absoluteDir.c_str());
        return;
    }
    _folder = absoluteDir;
}

std::string CrashReportLoader::locate(const std::string& name) const {
    // A bare file name only: a slash would let the name escape the folder.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    fs::path p = fs::path(_folder) / name;
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return fs::is_regular_file(p, ec) ? p.string() : "";
}

bool CrashReportLoader::load() {
    // A failed attempt is remembered too, so changing the folder afterwards does not cause a
    // retry. reset clears this flag but also restores the default folder, so the order is reset,
    // setLibraryFolder, load.
    if (_tried) return isLoaded();
    _tried = true;
    auto& rec = PlatformRecorder::getInstance();
    std::string path = locate(kLibrary);
    if (path.empty()) {
        rec.recordLine(std::string("crash load ") + kLibrary + " not found");
        eng::log("crash reports: %s not found in %s; reporting is off", kLibrary, _folder.c_str());
        return false;
    }
    // An absolute path: dlopen does not search for it.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* err = dlerror();
        rec.recordLine(std::string("crash load ") + kLibrary + " not loadable");
        eng::log("crash reports: cannot load %s: %s", path.c_str(), err ? err : "unknown error");
        return false;
    }
    Api api;
    api.library = lib;
    bool all = true;
    // Casts each symbol to the type of the field it fills. One missing symbol clears the flag for
    // the whole set.
    auto bind = [&](auto& fn, const char* symbol) {
        void* p = dlsym(lib, symbol);
        if (!p) all = false;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    };
    bind(api.initialize, "external_api_initialize");
    bind(api.set, "external_api_set");
    bind(api.log, "external_api_log");
    bind(api.dispose, "external_api_dispose");
    bind(api.setUserIdentifier, "external_api_set_user_identifier");
    bind(api.setUserName, "external_api_set_user_name");
    bind(api.setUserEmail, "external_api_set_user_email");
    // Called only with a complete set, since initialize itself may be null otherwise.
    if (all) api.handle = api.initialize();
    if (!all || !api.handle) {
        rec.recordLine(std::string("crash load ") + kLibrary + (all ? " no handle" : " missing entry points"));
        eng::log("crash reports: %s is unusable; reporting is off", path.c_str());
        dlclose(lib);
        return false;
    }
    rec.recordLine(std::string("crash load ") + kLibrary + " loaded");
    // Stored last, so every failing path above leaves isLoaded false.
    _api = api;
    return true;
}

void CrashReportLoader::registerUser(const std::string& identifier, const std::string& name,
                                     const std::string& email) {
    if (!isLoaded()) return;
    // An empty field is skipped rather than sent as an empty string.
    if (!identifier.empty()) _api.setUserIdentifier(_api.handle, identifier.c_str());
    if (!name.empty()) _api.setUserName(_api.handle, name.c_str());
    if (!email.empty()) _api.setUserEmail(_api.handle, email.c_str());
}

void CrashReportLoader::set(const std::string& key, const std::string& value) {
    if (isLoaded() && !key.empty() && !value.empty()) _api.set(_api.handle, key.c_str(), value.c_str());
}

void CrashReportLoader::log(const std::string& message) {
    if (isLoaded() && !message.empty()) _api.log(_api.handle, message.c_str());
}

void CrashReportLoader::unload() {
    // dispose is code inside the library, so it has to run before dlclose. Clearing the struct
    // afterwards makes a second unload do nothing, as when the destructor follows reset.
    if (_api.handle && _api.dispose) _api.dispose(_api.handle);
    if (_api.library) dlclose(_api.library);
    _api = Api{};
}

void CrashReportLoader::reset() {
    unload();
    _tried = false;
    _folder = defaultLibraryFolder();
}

}  // namespace platform
