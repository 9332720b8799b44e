#pragma once
// The launch picture, shown for one second before the town map.
#include "engine/core/Layer.h"

namespace eng { class Scene; }

class SplashScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(SplashScreen);
    bool init() override;

    // Replaces the running scene with the town map.
    void Navigation(float dt = 0);
};
