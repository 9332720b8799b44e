#pragma once
// Mini-game 11, duck hunting. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class DuckHunter : public MiniGameLayer {
public:
    static constexpr int kNumber = 11;

    static eng::Scene* createScene();
    CREATE_FUNC(DuckHunter);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
