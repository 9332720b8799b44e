#include "hospital/HospitalRecepScreen.h"

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "home/BathRoom.h"
#include "home/CatActor.h"

using namespace eng;

namespace {

// The cat of the room below, when that room has one yet.
CatActor* roomCat(Node* parent) {
    if (WhichLavel == 1)
        if (auto* bath = dynamic_cast<BathRoom*>(parent)) return bath->catActor.get();
    return nullptr;
}

}  // namespace

bool HospitalRecepScreen::init() {
    if (!Layer::init()) return false;
    auto* home = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { buttonAction(s); });
    home->setPosition(Vec2(56.5f - 2 * I5Width, 726.804f));
    Menu* menu = Menu::createWithItem(home);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void HospitalRecepScreen::buttonAction(Ref*) {
    PlayExpressionSound = false;
    if (CatActor* cat = roomCat(getParent())) cat->SetAilmentSlots(whichInjary, !IsTreatMentDone);
    removeFromParentAndCleanup(true);
}
