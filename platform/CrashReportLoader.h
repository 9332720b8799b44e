#pragma once
// Loads the crash-report library by name from the application's own library
// folder (an absolute path; never the system loader's search path) and binds
// its seven entry points. Without the library, or with any entry point
// missing, the reporter stays inert: every operation does nothing.
#include <string>

namespace platform {

class CrashReportLoader {
public:
    static constexpr const char* kLibrary = "libcrashlytics.so";

    static CrashReportLoader& getInstance();
    ~CrashReportLoader();

    // Absolute folder; a relative one is refused with a log line.
    void setLibraryFolder(const std::string& absoluteDir);
    const std::string& getLibraryFolder() const { return _folder; }
    // The directory of the running executable + "/lib".
    static std::string defaultLibraryFolder();

    // Full path of `name` in the library folder, "" when it is not there.
    std::string locate(const std::string& name) const;

    // Idempotent. True when the reporter is live.
    bool load();
    bool isLoaded() const { return _api.handle != nullptr; }
    bool wasTried() const { return _tried; }

    void registerUser(const std::string& identifier, const std::string& name, const std::string& email);
    void set(const std::string& key, const std::string& value);
    void log(const std::string& message);

    // Disposes and unloads, forgets the attempt, default folder again.
    void reset();

private:
    CrashReportLoader();
    void unload();

    struct Api {
        void* library = nullptr;
        void* handle = nullptr;
        void* (*initialize)() = nullptr;
        void (*set)(void*, const char*, const char*) = nullptr;
        void (*log)(void*, const char*) = nullptr;
        void (*dispose)(void*) = nullptr;
        void (*setUserIdentifier)(void*, const char*) = nullptr;
        void (*setUserName)(void*, const char*) = nullptr;
        void (*setUserEmail)(void*, const char*) = nullptr;
    };

    std::string _folder;
    bool _tried = false;
    Api _api;
};

}  // namespace platform
