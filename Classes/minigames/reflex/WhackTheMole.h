#pragma once
// Mini-game 28, whack-a-cat. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class WhackTheMole : public MiniGameLayer {
public:
    static constexpr int kNumber = 28;

    static eng::Scene* createScene();
    CREATE_FUNC(WhackTheMole);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
