/*
 * Assembles the common frame of the shops and hands it back as a struct of pointers to nodes
 * placed on the layer. The balance is read when the frame is built and again on each showBalance
 * call; nothing here listens for changes, so a caller has to ask again after coins were spent or
 * won.
 */
#include "shop/ShopChrome.h"

#include <string>

#include "engine/core/Layer.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/NativeInterface.h"

using namespace eng;

namespace {

constexpr float kTopButtonY = 726.804f;
constexpr float kHomeX = 56.5f;
constexpr float kCoinBoxX = 937.335f;
constexpr float kCoinBoxY = 729.666f;
constexpr int kTopBarZ = 4000;
constexpr int kMenuZ = 4990;
constexpr int kCoinBoxZ = 10000;
const Color3B kCoinColour(255, 230, 0);

}  // namespace

std::string coinText(int coins) { return std::to_string(coins); }

ShopChrome ShopChrome::build(Layer* layer, float stretchX, const ccMenuCallback& onHome) {
    ShopChrome c;
    // Moves the home button left and the coin box right by the same amount, further apart on a
    // wide screen.
    const float inset = 2 * I5Width;
    c.background = createSprite(layer, "shop_bg.png", Vec2(512, 384), 0, 0);
    c.topBar = createSprite(layer, "shop_bg_top.png", Vec2(512, 685.449f), 0, kTopBarZ);
    c.coinBox = createSprite(layer, "bg_coin.png", Vec2(kCoinBoxX + inset, kCoinBoxY), 0, kCoinBoxZ);
    c.coinLabel = createLabelWithTTF(c.coinBox, coinText(NativeInterface::GetCoins()), kShopFont, Vec2(82, 24), 30,
                                     kCoinColour, 0, 1);
    c.menu = Menu::create();
    c.menu->setPosition(Vec2::ZERO);
    layer->addChild(c.menu, kMenuZ);
    c.home = MenuItemImage::create("btn_home.png", "btn_home.png", onHome);
    c.home->setPosition(Vec2(kHomeX - inset, kTopButtonY));
    c.home->setTag(0);
    c.menu->addChild(c.home);
    if (isIphone) {
        c.background->setScaleX(stretchX);
        c.topBar->setScaleX(stretchX);
    }
    return c;
}

// Needs a chrome that came from build, since menu is null until then. The x is shifted right by
// the same inset as the coin box.
MenuItemImage* ShopChrome::addTopButton(const char* picture, float x, int tag, const ccMenuCallback& onPress) const {
    MenuItemImage* item = MenuItemImage::create(picture, picture, onPress);
    item->setPosition(Vec2(x + 2 * I5Width, kTopButtonY));
    item->setTag(tag);
    menu->addChild(item);
    return item;
}

void ShopChrome::showBalance() const {
    // A chrome that was never built has no label, and the call then does nothing.
    if (coinLabel) coinLabel->setString(coinText(NativeInterface::GetCoins()));
}
