#pragma once
// Mini-game 7, log hopping. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class FeedTheFrog : public MiniGameLayer {
public:
    static constexpr int kNumber = 7;

    static eng::Scene* createScene();
    CREATE_FUNC(FeedTheFrog);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
