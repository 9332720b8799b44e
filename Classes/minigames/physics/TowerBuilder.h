#pragma once
// Mini-game 2, the tower builder. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TowerBuilder : public MiniGameLayer {
public:
    static constexpr int kNumber = 2;

    static eng::Scene* createScene();
    CREATE_FUNC(TowerBuilder);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
