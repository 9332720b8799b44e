#pragma once
// The host's own alert dialog. The host answers each dialog with an id and
// later reports the pressed button for that id; a callback given at show
// time runs once for it. Nothing in the game opens one yet.
#include <functional>
#include <string>

class NativeAlert {
public:
    using Callback = std::function<void(int tag, int button)>;

    // Returns the host's alert id ("" when the host has no dialog).
    static std::string showWithCallback(const std::string& title, const std::string& message,
                                        const std::string& cancelButtonTitle, const std::string& otherButtonTitle,
                                        const std::string& otherButtonTitle2, int tag, Callback callback);
    static std::string show(const std::string& title, const std::string& message,
                            const std::string& cancelButtonTitle);

    // The host closed alert `alertId` with `button` (engine thread).
    static void alertDidDismiss(const std::string& alertId, int button);
};
