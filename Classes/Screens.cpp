// Screens, declared in core/Screens.h: the only file that includes every
// screen, so core and the screens themselves open one another by kind.
#include "core/Screens.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

#include "core/SoundSetting.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "hospital/HospitalRecepScreen.h"
#include "minigames/board/CardMatch.h"
#include "minigames/board/ColorMatch.h"
#include "minigames/board/ConnectDots.h"
#include "minigames/board/Game2048.h"
#include "minigames/board/JigShowPop.h"
#include "minigames/board/Simon.h"
#include "minigames/board/TicTacToe.h"
#include "minigames/physics/CarRacing.h"
#include "minigames/physics/SpaceRokate.h"
#include "minigames/physics/StickMan.h"
#include "minigames/physics/TowerBuilder.h"
#include "minigames/physics/Triplejump.h"
#include "minigames/physics/jumpperKit.h"
#include "minigames/reflex/DuckHunter.h"
#include "minigames/reflex/FindTheBoo.h"
#include "minigames/reflex/FlapyBird.h"
#include "minigames/reflex/OddManOut.h"
#include "minigames/reflex/SortTheFruit.h"
#include "minigames/reflex/Sorting.h"
#include "minigames/reflex/SumonScene.h"
#include "minigames/reflex/WhackTheMole.h"
#include "minigames/reflex/fruitNinja.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameLavelScreen.h"
#include "minigames/tapping/CowMilk.h"
#include "minigames/tapping/FeedTheFrog.h"
#include "minigames/tapping/PopTheBallon.h"
#include "minigames/tapping/SingleDoubleTap.h"
#include "minigames/tapping/TapFrog.h"
#include "minigames/tapping/TapFrogColor.h"
#include "minigames/tapping/TimberMan.h"
#include "minigames/tapping/flyTrap.h"
#include "shop/MainShopScreen.h"
#include "shop/MobileShop.h"
#include "shop/OutOfCoinPopUp.h"
#include "town/LavelScreen.h"

namespace {

// Retry form L: a fresh layer as the game's create builds it.
template <class Game>
eng::Layer* makeLayer() {
    return Game::create();
}

// Gives a game both ways to be built: createScene for a whole scene and createLayer for a layer
// alone. The hint and pause steps are left to the two functions below.
template <class Game>
MiniGameBuilders buildersOf() {
    MiniGameBuilders b;
    b.createScene = &Game::createScene;
    // makeLayer<Game> has the same type for each game, a plain function returning eng::Layer*, so
    // games whose create returns different classes can share this one field.
    b.createLayer = &makeLayer<Game>;
    return b;
}

// Retry form S: the shell pops the scene and pushes a fresh createScene.
template <class Game>
MiniGameBuilders sceneOnlyBuildersOf() {
    // createLayer is not set here; that is the only difference from buildersOf.
    MiniGameBuilders b;
    b.createScene = &Game::createScene;
    return b;
}

// Takes the set by value and returns the changed copy, so calls can be nested around buildersOf.
// The step is a plain function pointer, so a game's startAfterHint must be a static member that
// gets its layer as the argument.
MiniGameBuilders withStartAfterHint(MiniGameBuilders b, void (*step)(eng::Layer*)) {
    b.startAfterHint = step;
    return b;
}

// Touches only the pause step, so it can wrap a set that already has a hint step, in either order.
MiniGameBuilders withResumeAfterPause(MiniGameBuilders b, void (*step)(eng::Layer*)) {
    b.resumeAfterPause = step;
    return b;
}

}  // namespace

// The mini-games' part of the catalogue: each game's builders by number.
MiniGameBuilders registeredMiniGameBuilders(int n) {
    // The case numbers run from 1 to 30 without a gap. A game is chosen by this number alone, so
    // renumbering a case makes the same number open another game.
    switch (n) {
        case 1: return buildersOf<Game2048>();
        case 2: return buildersOf<TowerBuilder>();
        case 3: return buildersOf<TapFrogColor>();
        case 4: return buildersOf<ConnectDots>();
        case 5: return buildersOf<Simon>();
        case 6: return buildersOf<FlapyBird>();
        case 7: return buildersOf<FeedTheFrog>();
        case 8: return withStartAfterHint(buildersOf<FindTheBoo>(), &FindTheBoo::startAfterHint);
        case 9: return withStartAfterHint(buildersOf<fruitNinja>(), &fruitNinja::startAfterHint);
        case 10: return buildersOf<SortTheFruit>();
        case 11: return buildersOf<DuckHunter>();
        case 12: return buildersOf<JigShowPop>();
        case 13: return buildersOf<TimberMan>();
        // The inner call returns the set with the hint step, the outer one adds the pause step, so
        // jumpperKit ends up with four functions: scene, layer, hint and pause.
        case 14: return withResumeAfterPause(withStartAfterHint(buildersOf<jumpperKit>(), &jumpperKit::startAfterHint),
                                             &jumpperKit::resumeAfterPause);
        case 15: return buildersOf<SingleDoubleTap>();
        case 16: return buildersOf<TicTacToe>();
        case 17: return buildersOf<Sorting>();
        case 18: return buildersOf<SumonScene>();
        case 19: return buildersOf<CardMatch>();
        case 20: return buildersOf<CowMilk>();
        // Triplejump is the one case without a layer builder, so its retry has to rebuild the
        // whole scene.
        case 21: return sceneOnlyBuildersOf<Triplejump>();
        case 22: return buildersOf<PopTheBallon>();
        case 23: return buildersOf<flyTrap>();
        case 24: return buildersOf<SpaceRokate>();
        case 25: return buildersOf<StickMan>();
        case 26: return buildersOf<TapFrog>();
        case 27: return buildersOf<ColorMatch>();
        case 28: return buildersOf<WhackTheMole>();
        case 29: return buildersOf<CarRacing>();
        case 30: return buildersOf<OddManOut>();
        // A number outside the list, such as 0 or 31, gives a set with no game's builders in it,
        // so a caller has to test a builder before calling it.
        default: return {};
    }
}

eng::Scene* Screens::createScene(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::BathRoom: return BathRoom::createScene();
        case ScreenKind::KitchenRoom: return KitchenRoom::createScene();
        case ScreenKind::LivingroomView: return LivingroomView::createScene();
        case ScreenKind::BedRoomView: return BedRoomView::createScene();
        case ScreenKind::LavelScreen: return LavelScreen::createScene();
        case ScreenKind::MiniGameLavelScreen: return MiniGameLavelScreen::createScene();
        case ScreenKind::SoundSetting: return SoundSetting::createScene();
        // Kinds that are built as layers, such as MobileShop, also land here, since scenes and
        // layers are made by separate switches.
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
    // The cases assign and break instead of returning, so this one check logs both a kind without
    // a case and a create that gave null.
    if (!layer) eng::log("no layer of kind %d", static_cast<int>(kind));
    return layer;
}

eng::Scene* Screens::createMiniGameScene(int game) { return MiniGameCatalog::createScene(game); }

eng::Layer* Screens::createShopFrame(int page, int32_t cameFrom) {
    MainShopScreen* shop = MainShopScreen::create();
    if (!shop) return nullptr;
    // Set before addSubShop, so the value is already in place while the page is being added.
    shop->cameFrom = cameFrom;
    shop->addSubShop(page);
    return shop;
}

