#include "hospital/HospitalRecepScreen.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameGlobals.h"
#include "core/PanelScreen.h"
#include "home/CatActor.h"

using namespace eng;

namespace {
const Vec2 kHomeAt(56.5f, 726.804f);  // less twice the wide-screen inset
}  // namespace

bool HospitalRecepScreen::init() {
    if (!BackKeyLayer::init()) return false;
    homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { menuHomeCallback(s); });
    homeButton->setPosition(Vec2(kHomeAt.x - 2 * I5Width, kHomeAt.y));
    homeButton->setTag(0);
    Menu* menu = Menu::createWithItem(homeButton);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 100);
    return true;
}

void HospitalRecepScreen::leaveUncured() {
    PlayExpressionSound = false;
    // Over a room, its cat shows the ailment until it is treated.
    if (WhichLavel >= 1 && WhichLavel <= 4) {
        PanelScreen* room = PanelScreen::of(getParent());
        if (CatActor* cat = room ? room->roomCat() : nullptr) cat->SetAilmentSlots(whichInjary, !IsTreatMentDone);
    }
}

void HospitalRecepScreen::menuHomeCallback(Ref*) {
    leaveUncured();
    removeFromParentAndCleanup(true);
}

void HospitalRecepScreen::onBackKey() {
    leaveUncured();
    BackKeyLayer::onBackKey();
}
