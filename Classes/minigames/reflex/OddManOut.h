#pragma once
// Mini-game 30, odd one out. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class OddManOut : public MiniGameLayer {
public:
    static constexpr int kNumber = 30;

    static eng::Scene* createScene();
    CREATE_FUNC(OddManOut);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
