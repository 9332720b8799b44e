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
#include "minigames/shell/MiniGameLavelScreen.h"
#include "shop/MainShopScreen.h"
#include "town/LavelScreen.h"

namespace {

using SceneFactory = eng::Scene* (*)();

// The mini-games by number, as the menu, the town map and the skip-sleep
// popup launch them: one row per game, {number, &Game::createScene}.
const std::map<int, SceneFactory>& miniGames() {
    static const std::map<int, SceneFactory> games = {};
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
    }
    eng::log("no screen of kind %d", static_cast<int>(kind));
    return nullptr;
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

eng::Layer* Screens::createHospitalReception() { return HospitalRecepScreen::create(); }
