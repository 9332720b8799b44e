#pragma once
// Mini-game 22, balloon popping. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class PopTheBallon : public MiniGameLayer {
public:
    static constexpr int kNumber = 22;

    static eng::Scene* createScene();
    CREATE_FUNC(PopTheBallon);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
