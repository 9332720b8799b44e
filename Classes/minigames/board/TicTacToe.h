#pragma once
// Mini-game 16, tic-tac-toe. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TicTacToe : public MiniGameLayer {
public:
    static constexpr int kNumber = 16;

    static eng::Scene* createScene();
    CREATE_FUNC(TicTacToe);
    bool init() override;
    int gameNumber() const override { return kNumber; }
};
