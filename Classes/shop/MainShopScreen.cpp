#include "shop/MainShopScreen.h"

#include <string>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/HomeMusic.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "town/LavelScreen.h"

using namespace eng;

namespace {

constexpr int kPageTag = 5000;

template <class Screen>
void refreshLook(Screen* screen) {
    if (!screen) return;
    screen->SetCatSkin(WhichCat);
    screen->SetTop(TopNo);
    screen->SetPupils(PupilsNo);
}

void refreshBathRoom(Node* node) {
    auto* room = dynamic_cast<BathRoom*>(node);
    if (!room) return;
    room->addBottles();
    refreshLook(room);
}

void refreshKitchen(Node* node) {
    auto* room = dynamic_cast<KitchenRoom*>(node);
    if (!room) return;
    room->addFruits(0);
    refreshLook(room);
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
    Node* parent = getParent();
    if (cameFrom == 0 && !(parent && parent->getName() == "lavelScreen")) cameFrom = page;
    if (Node* old = getChildByTag(kPageTag)) removeChild(old);
    if (page < 1 || page > 4) return;
    Layer* shop = Layer::create();
    shop->setPositionX(-1024);
    shop->setTag(kPageTag);
    addChild(shop, 5000);
    shop->runAction(MoveTo::create(0.5f, Vec2::ZERO));
}

void MainShopScreen::buttonAction(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || (item->getTag() != 0 && item->getTag() != 5)) return;

    Node* parent = getParent();
    Node* grandparent = parent ? parent->getParent() : nullptr;
    switch (cameFrom) {
        case 2: refreshBathRoom(parent); break;
        case 3: refreshKitchen(parent); break;
        case 4: refreshLook(dynamic_cast<BedRoomView*>(parent)); break;
        default:
            // Opened by the status panel or over the map: the screen that
            // owns the panel is one level further up.
            switch (WhichLavel) {
                case 1: refreshBathRoom(grandparent); break;
                case 2: refreshKitchen(grandparent); break;
                case 3: refreshLook(dynamic_cast<LivingroomView*>(grandparent)); break;
                case 4: refreshLook(dynamic_cast<BedRoomView*>(grandparent)); break;
                case 6: {
                    isFountanSoundOn = false;
                    Node* map = parent && parent->getName() == "lavelScreen" ? parent : grandparent;
                    refreshLook(dynamic_cast<LavelScreen*>(map));
                    break;
                }
                default: break;
            }
            break;
    }

    restoreMusic();
    PlayExpressionSound = false;
    removeFromParentAndCleanup(true);
}
