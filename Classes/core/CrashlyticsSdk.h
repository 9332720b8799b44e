#pragma once
// Crash reporting through the optional "libcrashlytics.so". The library is
// looked for only in the application's own library folder; without it (as on
// any desktop) every operation does nothing. Nothing in the game calls it yet.
#include <string>

class CrashlyticsSdk {
public:
    // Made once, thread-safe. The library is bound on the engine thread at the
    // next frame, so the reporter is live only from then on.
    static CrashlyticsSdk* getInstance();
    ~CrashlyticsSdk();

    void registerUser(const std::string& identifier, const std::string& name, const std::string& email);
    void set(const std::string& key, const std::string& value);
    void log(const std::string& message);
    bool isActive() const;

    CrashlyticsSdk(const CrashlyticsSdk&) = delete;
    CrashlyticsSdk& operator=(const CrashlyticsSdk&) = delete;

private:
    CrashlyticsSdk();
};
