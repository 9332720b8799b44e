#pragma once
// Mini-game 24, the space shooter. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class SpaceRokate : public MiniGameLayer {
public:
    static constexpr int kNumber = 24;

    static eng::Scene* createScene();
    CREATE_FUNC(SpaceRokate);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
