/*
 * Moves host events over to the engine thread: a download result ends in a message box, an alert's
 * button in NativeAlert::dismissed. The message box can be replaced by one handler held for the
 * whole process.
 */
#include "platform/NativeCallbacks.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "platform/NativeAlert.h"
#include "platform/PlatformRecorder.h"

namespace platform {

const char* const NativeCallbacks::kDownloadedTitle = "Image Downloaded...";
const char* const NativeCallbacks::kDownloadedMessage = "Image has been downloaded to Gallery...";
const char* const NativeCallbacks::kDownloadFailedMessage =
    "There is some problem in downloading the Image. Please try after some time.";

namespace {
NativeCallbacks::MessageBox& box() {
    static NativeCallbacks::MessageBox b;
    return b;
}
}  // namespace

void NativeCallbacks::setMessageBox(MessageBox b) { box() = std::move(b); }

void NativeCallbacks::showMessageBox(const std::string& message, const std::string& title) {
    if (box()) {
        box()(message, title);
        return;
    }
    // The recorded order is title then message, the reverse of this function's parameters.
    PlatformRecorder::getInstance().record("ui", "messageBox", {title, message});
    eng::log("message box: %s: %s", title.c_str(), message.c_str());
}

void NativeCallbacks::nativeImageDownloaded(bool ok) {
    // The handler is looked up when the queued work runs, so one set in the meantime is used.
    eng::Director::getInstance()->runOnEngineThread([ok] {
        if (ok) showMessageBox(kDownloadedMessage, kDownloadedTitle);
        else showMessageBox(kDownloadFailedMessage, "");
    });
}

void NativeCallbacks::alertDidDismiss(const std::string& alertId, int button) {
    // The id is captured by value because the caller's string may be gone by then.
    eng::Director::getInstance()->runOnEngineThread([alertId, button] { NativeAlert::dismissed(alertId, button); });
}

void NativeCallbacks::reset() { box() = nullptr; }

}  // namespace platform
