#pragma once
// Mini-game 25, the stick bridge. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class StickMan : public MiniGameLayer {
public:
    static constexpr int kNumber = 25;

    static eng::Scene* createScene();
    CREATE_FUNC(StickMan);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
