// Screens, declared in core/Screens.h: the only file that includes every
// screen, so core and the screens themselves open one another by kind.
#include "core/Screens.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

#include "core/SoundSetting.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "hospital/HospitalRecepScreen.h"
#include "minigames/board/CardMatch.h"
#include "minigames/board/Simon.h"
#include "minigames/physics/CarRacing.h"
#include "minigames/physics/SpaceRokate.h"
#include "minigames/physics/StickMan.h"
#include "minigames/physics/TowerBuilder.h"
#include "minigames/reflex/SortTheFruit.h"
#include "minigames/reflex/Sorting.h"
#include "minigames/reflex/SumonScene.h"
#include "minigames/reflex/WhackTheMole.h"
#include "minigames/reflex/fruitNinja.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "minigames/shell/MiniGameLavelScreen.h"
#include "minigames/tapping/CowMilk.h"
#include "minigames/tapping/PopTheBallon.h"
#include "minigames/tapping/SingleDoubleTap.h"
#include "minigames/tapping/TapFrogColor.h"
#include "minigames/tapping/TimberMan.h"
#include "shop/MainShopScreen.h"
#include "shop/MobileShop.h"
#include "shop/OutOfCoinPopUp.h"
#include "town/LavelScreen.h"

namespace {

using SceneFactory = eng::Scene* (*)();

// The mini-games by number, as the menu, the town map and the skip-sleep
// popup launch them: one row per game, {number, &Game::createScene}.
const std::map<int, SceneFactory>& miniGames() {
    static const std::map<int, SceneFactory> games = {
        {2, &TowerBuilder::createScene},   {3, &TapFrogColor::createScene},  {5, &Simon::createScene},
        {9, &fruitNinja::createScene},     {10, &SortTheFruit::createScene}, {13, &TimberMan::createScene},
        {15, &SingleDoubleTap::createScene}, {17, &Sorting::createScene},    {18, &SumonScene::createScene},
        {19, &CardMatch::createScene},     {20, &CowMilk::createScene},      {22, &PopTheBallon::createScene},
        {24, &SpaceRokate::createScene},   {25, &StickMan::createScene},     {28, &WhackTheMole::createScene},
        {29, &CarRacing::createScene},
    };
    return games;
}

}  // namespace

eng::Scene* Screens::createScene(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::BathRoom: return BathRoom::createScene();
        case ScreenKind::KitchenRoom: return KitchenRoom::createScene();
        case ScreenKind::LivingroomView: return LivingroomView::createScene();
        case ScreenKind::BedRoomView: return BedRoomView::createScene();
        case ScreenKind::LavelScreen: return LavelScreen::createScene();
        case ScreenKind::MiniGameLavelScreen: return MiniGameLavelScreen::createScene();
        case ScreenKind::SoundSetting: return SoundSetting::createScene();
        default: break;
    }
    eng::log("no screen of kind %d", static_cast<int>(kind));
    return nullptr;
}

eng::Layer* Screens::createLayer(ScreenKind kind) {
    eng::Layer* layer = nullptr;
    switch (kind) {
        case ScreenKind::MobileShop: layer = MobileShop::create(); break;
        case ScreenKind::OutOfCoinPopUp: layer = OutOfCoinPopUp::create(); break;
        case ScreenKind::HospitalRecepScreen: layer = HospitalRecepScreen::create(); break;
        case ScreenKind::KeepSleepScreen: layer = KeepSleepScreen::create(); break;
        default: break;
    }
    if (!layer) eng::log("no layer of kind %d", static_cast<int>(kind));
    return layer;
}

eng::Scene* Screens::createMiniGameScene(int game) {
    const auto& games = miniGames();
    if (auto it = games.find(game); it != games.end()) return it->second();
    eng::log("no mini-game %d", game);
    return nullptr;
}

eng::Layer* Screens::createShopFrame(int page, int32_t cameFrom) {
    MainShopScreen* shop = MainShopScreen::create();
    if (!shop) return nullptr;
    shop->cameFrom = cameFrom;
    shop->addSubShop(page);
    return shop;
}

