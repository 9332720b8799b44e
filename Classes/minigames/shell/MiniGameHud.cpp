/*
 * Builds a mini-game's top bar on the game's own layer and keeps it in step with SCORE, CoinCount,
 * the countdown and the lives. build has to run first: it adds the parts its options ask for and
 * keeps pointers to them, and the other methods skip a part that is still null. The bar's
 * direction, fixed in build, decides where runCountdown ends.
 */
#include "minigames/shell/MiniGameHud.h"

#include <string>

#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressActions.h"
#include "engine/ui/ProgressTimer.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "minigames/shell/MiniGameLayer.h"

using namespace eng;

namespace {

// Design places for a 1024 x 768 screen; build scales them by the layer's factors.
constexpr float kBarY = 733;
constexpr float kTimerX = 163.5f;
constexpr float kPauseX = 984.04f;
constexpr float kScoreBoxX = 691.335f;
constexpr float kCoinBoxX = 868.335f;
constexpr float kScoreLabelX = 727.417f;
constexpr float kCoinLabelX = 881.417f;
// The lives box stands at plain design places.
const Vec2 kLivesBox(87.002f, 730);
constexpr float kLifeX[MiniGameHud::kLives] = {49.7f, 87.25f, 124.8f};

constexpr int kBoxZ = 100;
constexpr int kLabelZ = 101;
constexpr float kLabelSize = 35;
const char* const kFont = "Amaranth-Regular.otf";
const Color3B kYellow(255, 255, 0);

// Where a game that shows its own score keeps the boxes: far off the screen.
constexpr float kOffScreenX = 100000;

const char* const kLifeFull = "m_life_full.png";
const char* const kLifeEmpty = "m_life_empty.png";

Sprite* box(Node* parent, const std::string& picture, const Vec2& at, float scale, int z) {
    Sprite* sprite = createSprite(parent, picture, at, 0, z);
    sprite->setScale(scale);
    return sprite;
}

}  // namespace

void MiniGameHud::build(MiniGameLayer* game, const MiniGameHudOptions& options) {
    if (!game) return;
    _fills = options.timerStartsEmpty;
    const float sx = game->sx();
    const float sy = game->sy();
    const float inset = 2 * I5Width;  // left part further left, right part further right
    const float y = kBarY * sy;

    if (options.timer) {
        const Vec2 at(kTimerX * sx - inset, y);
        // With timerZ 100, a background z of -1 puts both pieces at 100, where the bar still
        // covers the background because it is added later.
        const int backgroundZ = options.timerBackgroundZ < 0 ? options.timerZ : options.timerBackgroundZ;
        timerBackground = box(game, "m_timer_bg.png", at, sx, backgroundZ);
        timerBar = ProgressTimer::create(Sprite::create("m_timer_slider.png"));
        timerBar->setType(ProgressTimer::Type::BAR);
        // Midpoint x 0 and change rate (1, 0) hold the left edge and vary only the width: at 40 %
        // the left two fifths show.
        timerBar->setMidpoint(Vec2(0, 0));
        timerBar->setBarChangeRate(Vec2(1, 0));
        timerBar->setScale(sx, sy);
        timerBar->setPercentage(_fills ? 0 : 100);
        timerBar->setPosition(at);
        game->addChild(timerBar, options.timerZ);
    }
    if (options.lives) {
        livesBox = createSprite(game, "m_life_bg.png", Vec2(kLivesBox.x - inset, kLivesBox.y), 0, kBoxZ);
        for (int i = 0; i < kLives; ++i)
            lifeIcons[i] = createSprite(game, kLifeFull, Vec2(kLifeX[i] - inset, kBarY), 0, kBoxZ);
    }

    pauseItem = createImageItem("m_btn_pause.png", Vec2(kPauseX * sx + inset, y), sx, kPauseItemTag,
                                [game](Ref* sender) { game->menuPauseCallback(sender); });
    pauseMenu = Menu::create(pauseItem, nullptr);
    // At zero the menu shares the layer's origin, so the pause item's position counts as a layer
    // position.
    pauseMenu->setPosition(Vec2::ZERO);
    game->addChild(pauseMenu, kBoxZ);

    // The boxes and labels are moved away, not left out, so updateLabels works the same in both
    // cases.
    const float away = options.boxesOffScreen ? kOffScreenX : 0;
    scoreBox = box(game, "m_score_bg.png", Vec2(kScoreBoxX * sx + inset + away, y), sx, kBoxZ);
    coinBox = box(game, options.coinBox ? options.coinBox : "m_coin_bg.png",
                  Vec2(kCoinBoxX * sx + inset + away, y), sx, kBoxZ);
    scoreLabel = createLabelWithTTF(game, std::to_string(SCORE), kFont, Vec2(kScoreLabelX * sx + inset + away, y),
                                    kLabelSize, kYellow, 0, kLabelZ);
    coinLabel = createLabelWithTTF(game, std::to_string(CoinCount), kFont, Vec2(kCoinLabelX * sx + inset + away, y),
                                   kLabelSize, kYellow, 0, kLabelZ);
}

void MiniGameHud::updateLabels() {
    if (scoreLabel) scoreLabel->setString(std::to_string(SCORE));
    if (coinLabel) coinLabel->setString(std::to_string(CoinCount));
}

void MiniGameHud::runCountdown(float seconds) {
    if (!timerBar) return;
    // Two running actions would both write the percentage, so the old one goes first. The new one
    // starts from the value shown: a bar at 40 takes all of `seconds` for its last 40 %.
    timerBar->stopActionByTag(kTimerActionTag);
    auto* run = ProgressFromTo::create(seconds, timerBar->getPercentage(), _fills ? 100.0f : 0.0f);
    run->setTag(kTimerActionTag);
    timerBar->runAction(run);
}

void MiniGameHud::stopCountdown() {
    if (timerBar) timerBar->stopActionByTag(kTimerActionTag);
}

float MiniGameHud::percentage() const { return timerBar ? timerBar->getPercentage() : 100.0f; }

// Icon i is full while i < lives: 2 fills icons 0 and 1 and empties icon 2; 0 empties all three.
void MiniGameHud::showLives(int lives) {
    for (int i = 0; i < kLives; ++i)
        if (lifeIcons[i]) lifeIcons[i]->setTexture(i < lives ? kLifeFull : kLifeEmpty);
}
