#pragma once
// Mini-game 9, fruit slicing. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Layer;
class Scene;
}  // namespace eng

class fruitNinja : public MiniGameLayer {
public:
    static constexpr int kNumber = 9;

    static eng::Scene* createScene();
    CREATE_FUNC(fruitNinja);
    bool init() override;
    int gameNumber() const override { return kNumber; }

    // One fruit or bomb.
    void InitFruits(float dt);
    // One to four fruits.
    void IncreaseFruits(float dt);
    // From 30 s on, IncreaseMoreFruitsInit every 4 s.
    void IncreaseMoreFruits(float dt);
    void IncreaseMoreFruitsInit(float dt);
    void UpdateTime(float dt);

    // The hint's close: the fruit spawners.
    static void startAfterHint(eng::Layer* game);
};
