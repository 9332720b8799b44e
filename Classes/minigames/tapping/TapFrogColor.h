#pragma once
// Mini-game 3, colour toggling. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TapFrogColor : public MiniGameLayer {
public:
    static constexpr int kNumber = 3;

    static eng::Scene* createScene();
    CREATE_FUNC(TapFrogColor);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
