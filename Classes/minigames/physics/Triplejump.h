#pragma once
// Mini-game 21, the triple-jump runner. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class Triplejump : public MiniGameLayer {
public:
    static constexpr int kNumber = 21;

    static eng::Scene* createScene();
    CREATE_FUNC(Triplejump);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
