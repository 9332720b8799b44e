#pragma once
// Mini-game 13, tree climbing. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TimberMan : public MiniGameLayer {
public:
    static constexpr int kNumber = 13;

    static eng::Scene* createScene();
    CREATE_FUNC(TimberMan);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
