#pragma once
// Mini-game 18, the sum puzzle. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class SumonScene : public MiniGameLayer {
public:
    static constexpr int kNumber = 18;

    static eng::Scene* createScene();
    CREATE_FUNC(SumonScene);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
