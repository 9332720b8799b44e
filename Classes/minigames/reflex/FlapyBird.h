#pragma once
// Mini-game 6, the flappy flyer. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class FlapyBird : public MiniGameLayer {
public:
    static constexpr int kNumber = 6;

    static eng::Scene* createScene();
    CREATE_FUNC(FlapyBird);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
