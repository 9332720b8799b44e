#pragma once
// Mini-game 15, stone hopping. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class SingleDoubleTap : public MiniGameLayer {
public:
    static constexpr int kNumber = 15;

    static eng::Scene* createScene();
    CREATE_FUNC(SingleDoubleTap);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
