#pragma once
// Mini-game 10, conveyor feeding. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class SortTheFruit : public MiniGameLayer {
public:
    static constexpr int kNumber = 10;

    static eng::Scene* createScene();
    CREATE_FUNC(SortTheFruit);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
