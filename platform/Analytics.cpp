/*
 * Each call becomes one recorder line under the service name "analytics", with its arguments in
 * the order they were passed; no state is kept here, so init need not come first.
 */
#include "platform/Analytics.h"

#include "platform/PlatformRecorder.h"

namespace platform {

void Analytics::init() { PlatformRecorder::getInstance().record("analytics", "init"); }

void Analytics::setUserProperty(const std::string& name, const std::string& value) {
    PlatformRecorder::getInstance().record("analytics", "setUserProperty", {name, value});
}

void Analytics::setScreenName(const std::string& screenName, const std::string& screenClass) {
    PlatformRecorder::getInstance().record("analytics", "setScreenName", {screenName, screenClass});
}

void Analytics::logEvent(const std::string& name) {
    PlatformRecorder::getInstance().record("analytics", "logEvent", {name});
}

}  // namespace platform
