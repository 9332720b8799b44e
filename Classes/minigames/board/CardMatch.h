#pragma once
// Mini-game 19, memory cards. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class CardMatch : public MiniGameLayer {
public:
    static constexpr int kNumber = 19;

    static eng::Scene* createScene();
    CREATE_FUNC(CardMatch);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
