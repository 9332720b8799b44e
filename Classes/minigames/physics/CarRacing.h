#pragma once
// Mini-game 29, car racing. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class CarRacing : public MiniGameLayer {
public:
    static constexpr int kNumber = 29;

    static eng::Scene* createScene();
    CREATE_FUNC(CarRacing);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
