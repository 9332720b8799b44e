#pragma once
// The host's native alert dialog. show asks the host for a dialog and gets its
// id ("1", "2", … from the stand-in); the host reports the pressed button
// through NativeCallbacks::alertDidDismiss, which reaches the callback once.
#include <functional>
#include <map>
#include <string>

namespace platform {

class NativeAlert {
public:
    using Callback = std::function<void(int tag, int button)>;

    static const char* const kShowMethod;
    static const char* const kShowSignature;

    // Returns the host's alert id ("" when the host has no dialog).
    static std::string showWithCallback(const std::string& title, const std::string& message,
                                        const std::string& cancelButtonTitle, const std::string& otherButtonTitle,
                                        const std::string& otherButtonTitle2, int tag, Callback callback);
    static std::string show(const std::string& title, const std::string& message,
                            const std::string& cancelButtonTitle);

    // Runs and forgets the callback of this id; logs either way.
    static void dismissed(const std::string& alertId, int button);
    static bool hasCallback(const std::string& alertId);
    static void reset();
};

}  // namespace platform
