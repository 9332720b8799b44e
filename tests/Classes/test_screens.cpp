// Screens builds the screen each kind names, and refuses a mini-game number
// that has no game.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Scene.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/PanelScreen.h"
#include "core/Screens.h"
#include "core/SettingPanal.h"
#include "core/SoundSetting.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findFirst;

namespace {

using ScreensTest = GameFixture;

// Each room kind must give a scene whose one child is a PanelScreen of that kind. Running it must
// also leave the room's id in the global WhichLavel. The last two kinds are not PanelScreens here,
// so they are looked for in the running scene, by node name and by type.
TEST_F(ScreensTest, EachKindBuildsItsScreen) {
    for (ScreenKind kind : {ScreenKind::BathRoom, ScreenKind::KitchenRoom, ScreenKind::LivingroomView,
                            ScreenKind::BedRoomView, ScreenKind::LavelScreen}) {
        SCOPED_TRACE(roomIdOf(kind));
        Scene* scene = runScene(Screens::createScene(kind));
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        PanelScreen* screen = PanelScreen::of(scene->getChildren().front());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->kind(), kind);
        EXPECT_EQ(WhichLavel, roomIdOf(kind));
        EXPECT_EQ(screen->statusPanel->getParent(), screen);
        EXPECT_EQ(screen->statusPanel->getLocalZOrder(), kStatusPanelZOrder);
    }
    runScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
    EXPECT_NE(testing_support::findByName(kMiniGameMenuName), nullptr);
    runScene(Screens::createScene(ScreenKind::SoundSetting));
    EXPECT_NE(findFirst<SoundSetting>(), nullptr);
}

TEST_F(ScreensTest, UnknownMiniGameGivesNoScene) {
    // The numbers lie on both sides of the playable range. Each must return nullptr and log its
    // own number, so the message is built from the loop value.
    for (int game : {-1, 0, 32}) {
        EXPECT_EQ(Screens::createMiniGameScene(game), nullptr) << game;
        EXPECT_TRUE(logged("no mini-game " + std::to_string(game))) << game;
    }
}

}  // namespace
