#pragma once
// Mini-game 12, the jigsaw, its picture chooser. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class JigShowPop : public MiniGameLayer {
public:
    static constexpr int kNumber = 12;

    static eng::Scene* createScene();
    CREATE_FUNC(JigShowPop);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
