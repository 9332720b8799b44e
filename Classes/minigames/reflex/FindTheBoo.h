#pragma once
// Mini-game 8, fishing. For now only its frame (HUD, pause button,
// hint), so it launches, pauses, retries and goes home like every game.
#include "minigames/shell/MiniGameLayer.h"

namespace eng {
class Layer;
class Scene;
}  // namespace eng

class FindTheBoo : public MiniGameLayer {
public:
    static constexpr int kNumber = 8;

    static eng::Scene* createScene();
    CREATE_FUNC(FindTheBoo);
    bool init() override;
    int gameNumber() const override { return kNumber; }

    // Each spawns one fish in its row; called at once and scheduled.
    void GenerateFirstLine(float dt);
    void GenerateSecondLine(float dt);
    void GenerateThirdLine(float dt);
    void GenerateFourthLine(float dt);
    // The clock's poll.
    void UpdateTime(float dt);
    // The next wanted fish kind.
    void TopDisplaySprite(float dt);

    // The hint's close: the fish spawners, the poll and the wanted kind.
    static void startAfterHint(eng::Layer* game);
};
