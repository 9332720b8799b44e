#pragma once
// Mini-game 17, juicer sorting. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class Sorting : public MiniGameLayer {
public:
    static constexpr int kNumber = 17;

    static eng::Scene* createScene();
    CREATE_FUNC(Sorting);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
