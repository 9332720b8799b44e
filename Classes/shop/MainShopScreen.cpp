/*
 * Holds one sub-shop at a time as the child tagged kPopupTag, and swaps it when a tab is pressed
 * or addSubShop is called. The first sub-shop opened may be recorded in cameFrom, and closing
 * reads that number to find which ancestor node is the screen to refresh. All presses, home button
 * included, arrive in buttonAction and are told apart by tag. The balance label is redrawn from
 * update, so a sub-shop need not report a purchase to the frame.
 */
#include "shop/MainShopScreen.h"

#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/ui/Menu.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/PanelScreen.h"
#include "shop/Clothes.h"
#include "shop/ShopBottle.h"
#include "shop/ShopFood.h"
#include "shop/ShopScreenCoin.h"

using namespace eng;

namespace {

constexpr float kBackdropStretch = 1.25f;
constexpr float kSlideFrom = -1024.0f;
constexpr float kSlideTime = 0.5f;

struct Tab {
    int tag;
    const char* picture;
    float x;
};
// Each tag is also the tab's index in _tabs, so it must stay within 1..5; index 0 stays null
// because tag 0 belongs to the home button.
const Tab kTabs[] = {
    {MainShopScreen::kCoinShop, "btn_shop_coin.png", 521.287f},
    {MainShopScreen::kPotionShop, "btn_shop_potions.png", 595.026f},
    {MainShopScreen::kFoodShop, "btn_shop_food.png", 668.766f},
    {MainShopScreen::kWardrobe, "btn_shop_cat_cloth.png", 742.506f},
    {MainShopScreen::kCloseTab, "btn_shop.png", 816.246f},
};

// Null for a number outside 1..4 tells addSubShop to stop after it has removed the old page.
Node* createSubShop(int number) {
    switch (number) {
        case MainShopScreen::kCoinShop: return ShopScreenCoin::create();
        case MainShopScreen::kPotionShop: return ShopBottle::create();
        case MainShopScreen::kFoodShop: return ShopFood::create();
        case MainShopScreen::kWardrobe: return Clothes::create();
        default: return nullptr;
    }
}

// The screen below, when it is the screen of that kind; otherwise a log line
// and nothing, so a frame over an unexpected parent refreshes no stranger.
PanelScreen* screenOfKind(Node* node, ScreenKind kind) {
    if (PanelScreen::isKind(node, kind)) return PanelScreen::of(node);
    log("shop close: no screen of kind %d below the frame; nothing refreshed", roomIdOf(kind));
    return nullptr;
}

// The level screen takes precedence over the room number; with neither it nor a room 1..4, the
// current music is left alone.
void restoreHomeMusic() {
    if (InLevelScreen) playTownMapMusic();
    else if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
}

}  // namespace

bool MainShopScreen::init() {
    if (!ShopLayer::init()) return false;
    auto press = [this](Ref* sender) { buttonAction(sender); };
    _chrome = ShopChrome::build(this, kBackdropStretch, press);
    for (const Tab& tab : kTabs) _tabs[tab.tag] = _chrome.addTopButton(tab.picture, tab.x, tab.tag, press);
    scheduleUpdate();
    return true;
}

void MainShopScreen::update(float) { showBalance(); }

Node* MainShopScreen::getSubShop() const { return getChildByTag(kPopupTag); }

void MainShopScreen::addSubShop(int number) {
    if (number == 0) return;
    // The first sub-shop a room or the farm popup opens; the map records
    // nothing and the panel has preset −1.
    if (cameFrom == 0 && !(getParent() && getParent()->getName() == kTownMapName)) cameFrom = number;
    if (Node* old = getSubShop()) removeChild(old, true);
    Node* shop = createSubShop(number);
    if (!shop) return;
    // The page starts 1024 units to the left and reaches its own origin half a second later, so
    // its children keep their normal coordinates.
    shop->setPositionX(kSlideFrom);
    addChild(shop, kPopupZOrder, kPopupTag);
    shop->runAction(MoveTo::create(kSlideTime, Vec2::ZERO));
}

void MainShopScreen::buttonAction(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (tag == 0 || tag == kCloseTab) {
        ScaleInOutEffectOnce(button);
        AudioEngine::getInstance().playEffect("btn.mp3");
        close();
        return;
    }
    // Unknown tags leave here without sound or effect, which also keeps the _tabs index below in
    // range.
    if (tag < kCoinShop || tag > kWardrobe) return;
    ScaleInOutEffectOnce(button);
    AudioEngine::getInstance().playEffect("btn.mp3");
    for (MenuItemImage* t : _tabs)
        if (t) t->setEnabled(true);
    if (Node* old = getSubShop()) removeChild(old, true);
    addSubShop(tag);
    // The page on show cannot be opened again from its own tab.
    _tabs[tag]->setEnabled(false);
}

// Depends on the frame still hanging in the tree, as it looks for the screen from getParent. For
// cameFrom 2, 3 and 4 the parent itself must be the bathroom, kitchen or bedroom; other values,
// such as −1 or 1, start from the grandparent.
void MainShopScreen::refreshScreenBelow() {
    Node* parent = getParent();
    Node* grandparent = parent ? parent->getParent() : nullptr;
    PanelScreen* screen = nullptr;
    switch (cameFrom) {
        case kPotionShop: screen = screenOfKind(parent, ScreenKind::BathRoom); break;
        case kFoodShop:
            log("Came1");
            screen = screenOfKind(parent, ScreenKind::KitchenRoom);
            log("Came2");
            break;
        case kWardrobe: screen = screenOfKind(parent, ScreenKind::BedRoomView); break;
        default: {
            // Opened by the status panel, by the farm popup or over the map:
            // the screen is the one WhichLavel names.
            const ScreenKind below = screenOfRoom(WhichLavel);
            Node* holder = grandparent;
            // Directly over the map the parent is already the wanted screen; reached through a
            // panel or popup, the map is one step further up, so the grandparent stays.
            if (below == ScreenKind::LavelScreen) {
                isFountanSoundOn = false;
                if (parent && parent->getName() == kTownMapName) holder = parent;
            }
            screen = screenOfKind(holder, below);
            break;
        }
    }
    if (!screen) return;
    screen->refreshAfterShop();
    if (cameFrom == kFoodShop) {
        log("Came3");
        log("Came4");
    }
}

void MainShopScreen::close() {
    // The refresh comes before the removal because afterwards the frame has no parent to search
    // from.
    refreshScreenBelow();
    log("Came5");
    restoreHomeMusic();
    PlayExpressionSound = false;
    // Keeps the frame alive until this function returns, even if the parent held the last
    // reference to it.
    RefGuard keep(this);
    removeFromParentAndCleanup(true);
    log("Came6");
}
