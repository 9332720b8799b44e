/*
 * Static calls without state: no instance is needed, and what was sent can be read back from
 * PlatformRecorder.
 */
#pragma once
// The analytics plug-in. Recorded only.
#include <string>

namespace platform {

class Analytics {
public:
    static void init();
    static void setUserProperty(const std::string& name, const std::string& value);
    static void setScreenName(const std::string& screenName, const std::string& screenClass);
    static void logEvent(const std::string& name);
};

}  // namespace platform
