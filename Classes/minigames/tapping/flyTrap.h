#pragma once
// Mini-game 23, the spike bubble. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class flyTrap : public MiniGameLayer {
public:
    static constexpr int kNumber = 23;

    static eng::Scene* createScene();
    CREATE_FUNC(flyTrap);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
