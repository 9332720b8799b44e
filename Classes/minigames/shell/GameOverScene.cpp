/*
 * Shows the result of a finished run and lets the player retry or go home. init lays the panel,
 * buttons and labels into one content layer, which MiniGameShell then opens, and adds the
 * happiness bonus. The figures come from globals and NativeInterface and are read once, so they
 * must be final before the popup is created. Both buttons share _leaving, which stops a second
 * press once the popup is on its way out.
 */
#include "minigames/shell/GameOverScene.h"

#include <string>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "core/SettingPanal.h"
#include "minigames/shell/MiniGameShell.h"

using namespace eng;

namespace {

const Vec2 kCentre(512, 384);
constexpr int kFrontZ = 1;
const char* const kFont = "Amaranth-Regular.otf";
const Color3B kYellow(255, 255, 0);

const Vec2 kRetry(455.462f, 263.069f);
const Vec2 kHome(568.538f, 263.069f);

struct LabelRow {
    const char* caption;  // null: the value's own text
    float size;
    Vec2 at;
    int tag;
};
const LabelRow kScoreCaption{"Score:", 30, {433.874f, 375.219f}, 1};
const LabelRow kBestCaption{"Best:", 30, {444, 338.436f}, 1};
const LabelRow kScoreValue{nullptr, 35, {548.874f, 377.219f}, 0};
const LabelRow kBestValue{nullptr, 35, {548.09f, 338.436f}, 0};
const LabelRow kCoinValue{nullptr, 35, {523.175f, 437.302f}, 0};

constexpr int kHappiness = 3;
constexpr int kHappinessBonus = 5;
const Vec2 kPanelAway(9999, 99999);

}  // namespace

bool GameOverScene::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // Positions are laid out for 1024 by 768. On a 2048 by 1536 window both factors are 2, so the
    // retry button at (455.462, 263.069) lands at (910.924, 526.138).
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;

    AudioEngine::getInstance().playEffect("timer_out.mp3");
    createSprite(this, "bg_overlay.png", kCentre, 0, 0);
    // The overlay hangs on this layer and not on the content, so what openContent does to the
    // content leaves the backdrop alone.
    _content = Layer::create();
    addChild(_content);
    _panel = Sprite::create("bg_game_over.png");
    _panel->setPosition(Vec2(win.width / 2, win.height / 2));
    _content->addChild(_panel);

    auto button = [this](const char* picture, int tag, const Vec2& at, void (GameOverScene::*callback)(Ref*)) {
        return createImageItem(picture, Vec2(at.x * _sx, at.y * _sy), _sx, tag,
                               [this, callback](Ref* sender) { (this->*callback)(sender); });
    };
    _retry = button("Setting_btn_retry.png", kRetryTag, kRetry, &GameOverScene::menuRetryCallback);
    _home = button("Setting_btn_home.png", kHomeTag, kHome, &GameOverScene::menuHomeCallback);
    Menu* menu = Menu::create(_retry, _home, nullptr);
    menu->setPosition(Vec2::ZERO);
    _content->addChild(menu, kFrontZ);

    auto label = [this](const LabelRow& row, const std::string& value) {
        // A row with a caption ignores the value, which is why the two caption rows pass an empty
        // one.
        return createLabelWithTTF(_content, row.caption ? row.caption : value, kFont,
                                  Vec2(row.at.x * _sx, row.at.y * _sy), row.size, kYellow, row.tag, kFrontZ);
    };
    label(kScoreCaption, "");
    label(kBestCaption, "");
    _score = label(kScoreValue, std::to_string(SCORE));
    // Read by the running game's number, so a new best has to be stored before this popup is
    // built.
    _best = label(kBestValue, std::to_string(NativeInterface::getScoreMiniGame(WhichGameMiniGame)));
    _coins = label(kCoinValue, std::to_string(CoinCount));

    MiniGameShell::openContent(_content);

    // The bonus goes through a panel of its own that is never shown; held by
    // nobody, it is gone at the end of the frame.
    if (SettingPanal* panel = SettingPanal::create()) {
        panel->IncreaseProgress(kHappiness, kHappinessBonus);
        panel->setVisible(false);
        panel->setPosition(kPanelAway);
    }
    return true;
}

// The ad waits for onEnter because init runs before the popup has been added to a parent.
void GameOverScene::onEnter() {
    Layer::onEnter();
    NativeInterface::showFullScreenAds();
}

MenuItemImage* GameOverScene::item(int tag) const {
    switch (tag) {
        case kRetryTag: return _retry;
        case kHomeTag: return _home;
        default: return nullptr;
    }
}

void GameOverScene::menuRetryCallback(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button || button->getTag() != kRetryTag || _leaving) return;
    MiniGameShell::playButtonSound();
    // Set before retry, since no member may be touched once the popup is gone. When canRetry
    // refuses, the flag stays false and both buttons keep working.
    if (MiniGameShell::canRetry(WhichGameMiniGame)) _leaving = true;
    // This popup dies in here with the old game layer.
    MiniGameShell::retry(getParent(), false);
}

void GameOverScene::menuHomeCallback(Ref*) {
    // A second press before the pop would pay again and pop the screen below.
    if (_leaving) return;
    // Set ahead of payOut, so the coins of a run are paid out once from here.
    _leaving = true;
    MiniGameShell::payOut();
    MiniGameShell::playButtonSound();
    MiniGameShell::returnHome();
}
