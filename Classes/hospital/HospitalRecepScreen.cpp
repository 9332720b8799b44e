#include "hospital/HospitalRecepScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameGlobals.h"
#include "core/PanelScreen.h"
#include "core/StoreKeys.h"
#include "home/LivingroomView.h"

using namespace eng;

namespace {
const Vec2 kHomeAt(56.5f, 726.804f);  // less twice the wide-screen inset
constexpr int kBrokenBones = 3;
constexpr int kLivingRoom = 3;
}  // namespace

bool HospitalRecepScreen::init() {
    if (!BackKeyLayer::init()) return false;
    homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { menuHomeCallback(s); });
    homeButton->setPosition(Vec2(kHomeAt.x - 2 * I5Width, kHomeAt.y));
    homeButton->setTag(kHomeTag);
    Menu* menu = Menu::createWithItem(homeButton);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 100);
    return true;
}

void HospitalRecepScreen::menuHomeCallback(Ref*) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    leave();
}

void HospitalRecepScreen::settle() {
    const int ailment = whichInjary;
    const bool cured = IsTreatMentDone;
    if (cured) {
        popUpNumber = 0;
        if (ailment >= 1 && ailment <= 4) {
            UserDefault& store = UserDefault::getInstance();
            store.setBoolForKey(StoreKeys::isHospitalView(ailment), false);
            store.flush();
        }
        whichInjary = 0;
    }
    PlayExpressionSound = false;
    Node* parent = getParent();
    if (WhichLavel >= 1 && WhichLavel <= 4) {
        if (PanelScreen* room = PanelScreen::of(parent)) room->SetAilmentSlots(ailment, !cured);
    }
    if (cured && ailment == kBrokenBones && WhichLavel == kLivingRoom) {
        if (auto* living = dynamic_cast<LivingroomView*>(parent)) living->HideSlot();
    }
}

void HospitalRecepScreen::leave() {
    settle();
    removeFromParentAndCleanup(true);
}

void HospitalRecepScreen::onBackKey() {
    settle();
    BackKeyLayer::onBackKey();
}
