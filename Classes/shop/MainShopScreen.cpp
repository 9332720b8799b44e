#include "shop/MainShopScreen.h"

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/HomeMusic.h"
#include "core/PanelScreen.h"

using namespace eng;

namespace {

// Only a screen of the kind the opener implies is refreshed: a page opened
// over any other parent leaves the screens alone.
void refresh(Node* node, ScreenKind expected) {
    PanelScreen* screen = PanelScreen::of(node);
    if (screen && screen->kind() == expected) screen->refreshAfterShop();
}

void restoreMusic() {
    if (InLevelScreen) playTownMapMusic();
    else if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
}

}  // namespace

bool MainShopScreen::init() {
    if (!Layer::init()) return false;
    auto* home = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { buttonAction(s); });
    home->setPosition(Vec2(56.5f - 2 * I5Width, 726.804f));
    home->setTag(0);
    Menu* menu = Menu::createWithItem(home);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 4990);
    return true;
}

void MainShopScreen::addSubShop(int page) {
    if (page == 0) return;
    if (cameFrom == 0 && !PanelScreen::isKind(getParent(), ScreenKind::LavelScreen)) cameFrom = page;
    if (Node* old = getChildByTag(kPopupTag)) removeChild(old);
    if (page < 1 || page > 4) return;
    Layer* shop = Layer::create();
    shop->setPositionX(-1024);
    shop->setTag(kPopupTag);
    addChild(shop, kPopupZOrder);
    shop->runAction(MoveTo::create(0.5f, Vec2::ZERO));
}

void MainShopScreen::buttonAction(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || (item->getTag() != 0 && item->getTag() != 5)) return;

    Node* parent = getParent();
    Node* grandparent = parent ? parent->getParent() : nullptr;
    switch (cameFrom) {
        // A room opened this page over itself.
        case 2: refresh(parent, ScreenKind::BathRoom); break;
        case 3: refresh(parent, ScreenKind::KitchenRoom); break;
        case 4: refresh(parent, ScreenKind::BedRoomView); break;
        default: {
            // Opened by the status panel, whose screen is one level further
            // up, or over the town map itself.
            const ScreenKind below = screenOfRoom(WhichLavel);
            Node* screen = grandparent;
            if (below == ScreenKind::LavelScreen) {
                isFountanSoundOn = false;
                if (PanelScreen::isKind(parent, ScreenKind::LavelScreen)) screen = parent;
            }
            refresh(screen, below);
            break;
        }
    }

    restoreMusic();
    PlayExpressionSound = false;
    removeFromParentAndCleanup(true);
}
