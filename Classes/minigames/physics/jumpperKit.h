#pragma once
// Mini-game 14, the tile jumper. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include <array>
#include <vector>

#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Layer;
class Node;
class Scene;
class Sprite;
}  // namespace eng

class jumpperKit : public MiniGameLayer {
public:
    static constexpr int kNumber = 14;

    static eng::Scene* createScene();
    CREATE_FUNC(jumpperKit);
    bool init() override;
    int gameNumber() const override { return kNumber; }

    static constexpr int kTileSlots = 200;
    // Rows the restart after the hint and the pause sets going, from the
    // current row, and tiles of each.
    static constexpr int kRestartRows = 6;
    static constexpr int kRestartTiles = 15;

    // Sets the tile rows moving, at a speed drawn by the score.
    void StartMoving(float dt);

    // The tile-row restart: after the hint the cat's body is enabled first;
    // after the hint and the pause alike, once the rows move, the cat falls
    // again and the rows from the current one restart.
    static void startAfterHint(eng::Layer* game);
    static void resumeAfterPause(eng::Layer* game);

    eng::Sprite* cat = nullptr;  // carries the physics body
    std::vector<std::array<eng::Node*, kTileSlots>> rows;
    int currentRow = 0;
    bool started = false;  // the rows move from the first tap on

private:
    void restartRows();
};
