#pragma once
// What the host activity calls back into the game. Callable from any thread
// (host or tests); the work runs on the engine thread at the next frame start.
#include <functional>
#include <string>

namespace platform {

class NativeCallbacks {
public:
    static const char* const kDownloadedTitle;
    static const char* const kDownloadedMessage;
    static const char* const kDownloadFailedMessage;

    // Shows the engine's message box with the download result.
    static void nativeImageDownloaded(bool ok);
    // The host's alert was closed with `button`.
    static void alertDidDismiss(const std::string& alertId, int button);

    // How the message box is shown; default: recorded as
    // "ui messageBox <title> <message>" and logged.
    using MessageBox = std::function<void(const std::string& message, const std::string& title)>;
    static void setMessageBox(MessageBox box);
    static void showMessageBox(const std::string& message, const std::string& title);
    static void reset();
};

}  // namespace platform
