#include "core/NativeAlert.h"

#include <utility>

#include "platform/NativeAlert.h"

// The table of pending callbacks lives with the platform's alert bridge, so
// a dismissal the host delivers on its own finds the same entries.

std::string NativeAlert::showWithCallback(const std::string& title, const std::string& message,
                                          const std::string& cancelButtonTitle, const std::string& otherButtonTitle,
                                          const std::string& otherButtonTitle2, int tag, Callback callback) {
    return platform::NativeAlert::showWithCallback(title, message, cancelButtonTitle, otherButtonTitle, otherButtonTitle2,
                                              tag, std::move(callback));
}

std::string NativeAlert::show(const std::string& title, const std::string& message,
                              const std::string& cancelButtonTitle) {
    return showWithCallback(title, message, cancelButtonTitle, "", "", 0, nullptr);
}

void NativeAlert::alertDidDismiss(const std::string& alertId, int button) {
    platform::NativeAlert::dismissed(alertId, button);
}
