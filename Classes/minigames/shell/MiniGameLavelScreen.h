#pragma once
// The mini-game menu, pushed over a room or the town map. For now: opening
// it (flags, music, banner) and its home button; the game entries follow.
#include "engine/core/Layer.h"

namespace eng { class Ref; class Scene; }

class MiniGameLavelScreen : public eng::Layer {
public:
    static constexpr int kHomeTag = 101;

    static eng::Scene* createScene();
    CREATE_FUNC(MiniGameLavelScreen);
    bool init() override;

    // The top buttons; 101 goes home.
    void buttonCoinCallback(eng::Ref* sender);
};
