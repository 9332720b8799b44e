/*
 * Stacks an overlay and a board, both centred at (512, 384), under a menu with one close button.
 * Its callback checks the tag before removing the popup.
 */
#include "shop/OutOfCoinPopUp.h"

#include "core/GameConstants.h"
#include "core/GameHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

bool OutOfCoinPopUp::init() {
    if (!Layer::init()) return false;
    createSprite(this, "bg_overlay.png", Vec2(512, 384), 0, 0);
    createSprite(this, "bg_out_of_coins.png", Vec2(512, 384), 0, 0);
    _close = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                   [this](Ref* sender) { buttonAction(sender); });
    _close->setPosition(Vec2(670, 538));
    _close->setTag(kCloseTag);
    Menu* menu = Menu::createWithItem(_close);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void OutOfCoinPopUp::buttonAction(Ref* sender) {
    // A popup opened on top of this one takes precedence; until it is gone, presses here are
    // ignored.
    if (getChildByTag(kPopupTag)) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    AudioEngine::getInstance().playEffect("btn.mp3");
    // Any other button gets the click sound but leaves the popup open.
    if (button->getTag() != kCloseTag) return;
    ScaleInOutEffectOnce(button);
    removeFromParent();
}
