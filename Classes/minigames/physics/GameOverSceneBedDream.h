#pragma once
// The dream runner's result popup. For now only its home button, which
// closes the runner and hides the bedroom's dream bubble.
#include "engine/core/Layer.h"

namespace eng { class Ref; }

class GameOverSceneBedDream : public eng::Layer {
public:
    static constexpr int kHomeTag = 2;

    CREATE_FUNC(GameOverSceneBedDream);
    bool init() override;

    void menuHomeCallback(eng::Ref* sender);
};
