#include "shop/OutOfCoinPopUp.h"

#include "engine/actions/ScaleActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Menu.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "shop/MainShopScreen.h"
#include "shop/ShopScreenCoin.h"

using namespace eng;

namespace {
constexpr float kScaleInTime = 0.3f;
}  // namespace

bool OutOfCoinPopUp::init() {
    if (!ShopLayer::init()) return false;
    createSprite(this, "bg_overlay.png", Vec2(512, 384), 0, 0);
    createSprite(this, "bg_out_of_coins.png", Vec2(512, 384), 0, 0);

    auto press = [this](Ref* sender) { buttonAction(sender); };
    _buy = MenuItemImage::create("btn_coin_purchase.png", "btn_coin_purchase.png", press);
    _buy->setPosition(Vec2(512, 319.224f));
    _buy->setTag(kBuyTag);
    _close = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png", press);
    _close->setPosition(Vec2(670, 538));
    _close->setTag(kCloseTag);
    _menu = Menu::create(_buy, _close, nullptr);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 1);
    return true;
}

OutOfCoinPopUp* OutOfCoinPopUp::openOn(Node* parent, int z) {
    if (!parent) return nullptr;
    OutOfCoinPopUp* popup = create();
    if (!popup) return nullptr;
    parent->addChild(popup, z, kPopupTag);
    return popup;
}

void OutOfCoinPopUp::buttonAction(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button || getChildByTag(kPopupTag)) return;
    AudioEngine::getInstance().playEffect("btn.mp3");
    const int tag = button->getTag();
    if (tag != kBuyTag && tag != kCloseTag) return;
    ScaleInOutEffectOnce(button);
    if (tag == kBuyTag) openCoinShop();
    removeFromParentAndCleanup(true);
}

void OutOfCoinPopUp::openCoinShop() {
    Node* parent = getParent();
    if (!parent) return;
    if (parent->getName() == kFarmShopName) {
        // Over the farm popup the whole frame opens, on its coins tab; its
        // close later brings the town map up to date.
        MainShopScreen* frame = MainShopScreen::create();
        if (!frame) return;
        frame->setScale(0);
        frame->runAction(ScaleTo::create(kScaleInTime, 1));
        parent->addChild(frame, kPopupZOrder, kPopupTag);
        frame->addSubShop(MainShopScreen::kCoinShop);
        return;
    }
    // The coin shop stands alone and draws its own frame; it scales in only
    // when another popup had already asked for that.
    const bool scaleIn = isOpenFromMinigame;
    isOpenFromMinigame = true;
    ShopScreenCoin* coins = ShopScreenCoin::create();
    if (!coins) return;
    if (scaleIn) {
        coins->setScale(0);
        coins->runAction(ScaleTo::create(kScaleInTime, 1));
    }
    parent->addChild(coins, kPopupZOrder, kPopupTag);
}
