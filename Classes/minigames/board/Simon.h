#pragma once
// Mini-game 5, sequence memory. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class Simon : public MiniGameLayer {
public:
    static constexpr int kNumber = 5;

    static eng::Scene* createScene();
    CREATE_FUNC(Simon);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
