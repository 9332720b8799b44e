#pragma once
// Mini-game 1, 2048. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class Game2048 : public MiniGameLayer {
public:
    static constexpr int kNumber = 1;

    static eng::Scene* createScene();
    CREATE_FUNC(Game2048);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
