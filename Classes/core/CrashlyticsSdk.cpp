#include "core/CrashlyticsSdk.h"

#include <memory>
#include <mutex>

#include "engine/core/Director.h"
#include "platform/CrashReportLoader.h"

CrashlyticsSdk* CrashlyticsSdk::getInstance() {
    // The loader first, so it outlives the wrapper at exit.
    platform::CrashReportLoader::getInstance();
    static std::unique_ptr<CrashlyticsSdk> instance;
    static std::once_flag once;
    std::call_once(once, [] { instance.reset(new CrashlyticsSdk()); });
    return instance.get();
}

CrashlyticsSdk::CrashlyticsSdk() {
    // The loader takes the library from its absolute folder only, never from
    // the system search path.
    eng::Director::getInstance()->runOnEngineThread([] { platform::CrashReportLoader::getInstance().load(); });
}

CrashlyticsSdk::~CrashlyticsSdk() {
    // Disposes the reporter's handle and unloads the library.
    platform::CrashReportLoader::getInstance().reset();
}

bool CrashlyticsSdk::isActive() const { return platform::CrashReportLoader::getInstance().isLoaded(); }

void CrashlyticsSdk::registerUser(const std::string& identifier, const std::string& name, const std::string& email) {
    platform::CrashReportLoader::getInstance().registerUser(identifier, name, email);
}

void CrashlyticsSdk::set(const std::string& key, const std::string& value) {
    platform::CrashReportLoader::getInstance().set(key, value);
}

void CrashlyticsSdk::log(const std::string& message) { platform::CrashReportLoader::getInstance().log(message); }
