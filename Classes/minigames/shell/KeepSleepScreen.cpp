/*
 * Offers to fill the cat's sleep for coins and then launches the chosen game. Pay either charges,
 * fills and launches, or hands over to the out-of-coins popup; close forgets the game and shrinks
 * the popup away. WhichGameMiniGame carries the choice in, and _closing keeps a press during the
 * shrink from acting on it.
 */
#include "minigames/shell/KeepSleepScreen.h"

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"
#include "minigames/shell/MiniGameShell.h"
#include "shop/OutOfCoinPopUp.h"

using namespace eng;

namespace {
constexpr int kSleep = 4;
constexpr int kFill = 100;
constexpr float kShrink = 0.2f;
constexpr int kPanelZ = 2;
constexpr int kMenuZ = 3;
const Vec2 kClose(670, 523);
const Vec2 kPay(512, 283);
}  // namespace

bool KeepSleepScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;

    createSprite(this, "bg_overlay.png", Vec2(512, 384), 0, 0);
    _panel = Sprite::create("bg_skip_sleep.png");
    _panel->setPosition(Vec2(win.width / 2, win.height / 2));
    _panel->setScale(_sx, _sy);
    addChild(_panel, kPanelZ);

    _close = createImageItem("fw_indicator_close.png", Vec2(kClose.x * _sx, kClose.y * _sy), _sx, kButtonTag,
                             [this](Ref* sender) { menuHomeCallback(sender); });
    _pay = createImageItem("btn_skip_sleep.png", Vec2(kPay.x * _sx, kPay.y * _sy), _sx, kButtonTag,
                           [this](Ref* sender) { menuCoinCallback(sender); });
    _menu = Menu::create(_close, _pay, nullptr);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, kMenuZ);
    return true;
}

void KeepSleepScreen::menuCoinCallback(Ref*) {
    // Once the player has cancelled, a pay press in the shrink would take the
    // coins and fill sleep for a game that is no longer chosen.
    if (_closing || getChildByTag(kPopupTag)) return;
    MiniGameShell::playButtonSound();
    // Kept before this popup is removed, because the out-of-coins popup is added to the parent and
    // not to this layer.
    Node* parent = getParent();
    if (!parent) return;

    // 74 coins lead to the out-of-coins popup; exactly 75 are enough to pay.
    if (NativeInterface::GetCoins() < kPrice) {
        WhichGameMiniGame = 0;
        isOpenFromMinigame = true;
        OutOfCoinPopUp::openOn(parent, kPopupZOrder);
        removeFromParentAndCleanup(true);
        return;
    }
    NativeInterface::DeductCoins(kPrice);
    NativeInterface::IncreaseProgress(kSleep, kFill);
    const int game = WhichGameMiniGame;
    // Gone here: nothing of this popup is used below.
    removeFromParentAndCleanup(true);
    MiniGameShell::launch(game);
}

void KeepSleepScreen::menuHomeCallback(Ref* sender) {
    MiniGameShell::playButtonSound();
    auto* button = dynamic_cast<Node*>(sender);
    // Both buttons carry kButtonTag, so this test does not tell close from pay; the callback given
    // to each item does.
    if (!button || button->getTag() != kButtonTag || _closing) return;
    _closing = true;
    WhichGameMiniGame = 0;
    _panel->runAction(ScaleTo::create(kShrink, 0));
    _menu->runAction(ScaleTo::create(kShrink, 0));
    // The delay equals the shrink time, so the layer leaves when panel and menu have reached zero.
    // The overlay is not scaled and stays until then.
    runAction(Sequence::create(DelayTime::create(kShrink), RemoveSelf::create(), nullptr));
}
