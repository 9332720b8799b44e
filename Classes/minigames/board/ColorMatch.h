#pragma once
// Mini-game 27, colour catch. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class ColorMatch : public MiniGameLayer {
public:
    static constexpr int kNumber = 27;

    static eng::Scene* createScene();
    CREATE_FUNC(ColorMatch);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
