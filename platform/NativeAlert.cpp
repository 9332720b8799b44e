/*
 * Connects an alert shown by the host with the callback waiting for its button. showWithCallback
 * gets an id from the host and files the callback and tag under it; dismissed later looks up that
 * id, removes the entry and runs the callback. The table is shared by the process and has no lock.
 */
#include "platform/NativeAlert.h"

#include <utility>

#include "engine/base/Log.h"
#include "platform/HostActivity.h"

namespace platform {

const char* const NativeAlert::kShowMethod = "showNativeAlert";
const char* const NativeAlert::kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

namespace {
struct Entry {
    int tag;
    NativeAlert::Callback callback;
};
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

std::string NativeAlert::showWithCallback(const std::string& title, const std::string& message,
                                          const std::string& cancelButtonTitle, const std::string& otherButtonTitle,
                                          const std::string& otherButtonTitle2, int tag, Callback callback) {
    std::string id = HostActivity::callStaticStringMethod(kShowMethod, kShowSignature, title, message,
                                                          cancelButtonTitle, otherButtonTitle, otherButtonTitle2);
    eng::log("nativeAlert showing %s", id.c_str());
    // An alert without a callback gets no entry, so its dismissal takes the NO CALLBACK path. A
    // repeated id replaces the earlier entry.
    if (callback) table()[id] = Entry{tag, std::move(callback)};
    return id;
}

std::string NativeAlert::show(const std::string& title, const std::string& message,
                              const std::string& cancelButtonTitle) {
    return showWithCallback(title, message, cancelButtonTitle, "", "", 0, nullptr);
}

void NativeAlert::dismissed(const std::string& alertId, int button) {
    auto it = table().find(alertId);
    if (it == table().end()) {
        eng::log("nativeAlert alertDidDismiss NO CALLBACK");
        return;
    }
    // The entry is moved out and erased before the call, so the callback may show another alert or
    // reset the table, and a second dismissal of the same id finds nothing.
    Entry entry = std::move(it->second);
    table().erase(it);
    eng::log("nativeAlert alertDidDismiss %i (%s) with %i", entry.tag, alertId.c_str(), button);
    entry.callback(entry.tag, button);
}

bool NativeAlert::hasCallback(const std::string& alertId) { return table().count(alertId) != 0; }

void NativeAlert::reset() { table().clear(); }

}  // namespace platform
