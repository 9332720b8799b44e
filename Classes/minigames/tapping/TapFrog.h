#pragma once
// Mini-game 26, lily tapping. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TapFrog : public MiniGameLayer {
public:
    static constexpr int kNumber = 26;

    static eng::Scene* createScene();
    CREATE_FUNC(TapFrog);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
