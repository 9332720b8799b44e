#pragma once
// The mini-games' top bar: timer bar, pause button, score and coin boxes with
// their labels, and the lives box of the games with lives. Each game builds
// the parts it uses on its own layer, in one of the variants below.
#include "engine/base/Geometry.h"

namespace eng {
class Label;
class Layer;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Sprite;
}  // namespace eng

class MiniGameLayer;

// What a game changes of the bar.
struct MiniGameHudOptions {
    bool timer = true;               // timed games: background and bar
    bool timerStartsEmpty = false;   // a bar that fills to 100 instead
    int timerZ = 0;                  // both timer pieces (0, or 100)
    int timerBackgroundZ = -1;       // -1: same as timerZ (the games at 99 and 100)
    bool lives = false;              // the lives box, usually in the timer's place
    const char* coinBox = "m_coin_bg.png";
    bool boxesOffScreen = false;     // games that show their own score
};

class MiniGameHud {
public:
    static constexpr int kLives = 3;
    static constexpr int kPauseItemTag = 1;
    static constexpr int kTimerActionTag = 77;

    // Builds the chosen parts on `game`; the pause item calls the game's
    // menuPauseCallback.
    void build(MiniGameLayer* game, const MiniGameHudOptions& options = {});

    // "%d" of SCORE and of CoinCount.
    void updateLabels();

    // The countdown: the bar runs from its value to 0 % (or to 100 % when it
    // starts empty) over `seconds`; a second call replaces the first.
    void runCountdown(float seconds);
    void stopCountdown();
    // The bar's percentage; 100 without a timer.
    float percentage() const;

    // Lives 1..3 shown full, the rest empty.
    void showLives(int lives);

    eng::ProgressTimer* timerBar = nullptr;
    eng::Sprite* timerBackground = nullptr;
    eng::MenuItemImage* pauseItem = nullptr;
    eng::Menu* pauseMenu = nullptr;
    eng::Sprite* scoreBox = nullptr;
    eng::Sprite* coinBox = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::Sprite* livesBox = nullptr;
    eng::Sprite* lifeIcons[kLives] = {};

private:
    bool _fills = false;
};
