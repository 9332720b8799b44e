#pragma once
// Mini-game 20, cow milking. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class CowMilk : public MiniGameLayer {
public:
    static constexpr int kNumber = 20;

    static eng::Scene* createScene();
    CREATE_FUNC(CowMilk);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
