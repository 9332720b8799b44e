#pragma once
// The rating-prompt plug-in. Recorded only.
namespace platform {

class Rating {
public:
    static void init();
    // force: show now, whatever the plug-in's own timing rules say.
    static void show(bool force);
};

}  // namespace platform
