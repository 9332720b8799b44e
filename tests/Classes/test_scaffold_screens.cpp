// The stand-ins that the town map opens until their screens are built: each
// is reached by kind or number and leaves on the back key, so the screen
// below never stays covered. The skip-sleep popup, reached by kind, is real.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/core/Scene.h"

#include "core/BackKeyLayer.h"
#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "town/LavelScreen.h"

using namespace eng;
using testing_support::GameFixture;

namespace {

// Any layer that leaves on the back key.
class BackKeyPopup : public BackKeyLayer {
public:
    CREATE_FUNC(BackKeyPopup);
};

class ScaffoldScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        runScene(LavelScreen::createScene());
        map = testing_support::findFirst<LavelScreen>();
        ASSERT_NE(map, nullptr);
    }

    // The device's back key, pressed and released, then the frame that
    // applies a scene request.
    void pressBack() {
        for (auto kind : {HostInput::Kind::KeyPressed, HostInput::Kind::KeyReleased}) {
            HostInput in;
            in.kind = kind;
            in.keyCode = static_cast<int>(EventKeyboard::KeyCode::KEY_BACK);
            Director::getInstance()->queueInput(in);
        }
        step(2);
    }

    static std::string rootType() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? scene->getChildrenRef().at(0)->getTypeName() : "";
    }

    LavelScreen* map = nullptr;
};

TEST_F(ScaffoldScreens, EveryGameTheMapLaunchesIsPushedByNumberAndPopsOnBack) {
    struct Case {
        int game;
        const char* type;
    };
    const Case cases[] = {
        {2, "TowerBuilder"}, {3, "TapFrogColor"},   {5, "Simon"},       {9, "fruitNinja"},
        {10, "SortTheFruit"}, {13, "TimberMan"},    {15, "SingleDoubleTap"}, {17, "Sorting"},
        {18, "SumonScene"},  {19, "CardMatch"},     {20, "CowMilk"},    {22, "PopTheBallon"},
        {24, "SpaceRokate"}, {25, "StickMan"},      {28, "WhackTheMole"}, {29, "CarRacing"},
    };
    Scene* mapScene = Director::getInstance()->getRunningScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Scene* game = Screens::createMiniGameScene(c.game);
        ASSERT_NE(game, nullptr);
        Director::getInstance()->pushScene(game);
        step(1);
        EXPECT_EQ(rootType(), c.type);
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
        pressBack();
        EXPECT_EQ(Director::getInstance()->getRunningScene(), mapScene);
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    }
    // Numbers without a game yet give nothing.
    EXPECT_EQ(Screens::createMiniGameScene(1), nullptr);
    EXPECT_TRUE(logged("no mini-game 1"));
}

TEST_F(ScaffoldScreens, TheSkipSleepPopupByKindClosesByItsButtonDroppingTheGame) {
    PlayExpressionSound = true;
    WhichGameMiniGame = 24;
    auto* popup = dynamic_cast<KeepSleepScreen*>(Screens::createLayer(ScreenKind::KeepSleepScreen));
    ASSERT_NE(popup, nullptr);
    map->addChild(popup, kPopupZOrder, kPopupTag);
    step(1);
    tapOn(popup->closeButton());
    EXPECT_EQ(WhichGameMiniGame, 0);
    step(12);
    EXPECT_EQ(map->getChildByTag(kPopupTag), nullptr);
    EXPECT_TRUE(PlayExpressionSound);
}

TEST_F(ScaffoldScreens, BackClosesOnlyTheTopmostAndPopsOnlyOnce) {
    // Tags no part of the map uses (its cat has 1).
    constexpr int kLower = 901, kUpper = 902;
    map->addChild(BackKeyPopup::create(), kPopupZOrder, kLower);
    map->addChild(BackKeyPopup::create(), kPopupZOrder, kUpper);
    step(1);
    pressBack();
    EXPECT_EQ(map->getChildByTag(kUpper), nullptr);
    EXPECT_NE(map->getChildByTag(kLower), nullptr);
    pressBack();
    EXPECT_EQ(map->getChildByTag(kLower), nullptr);

    // Menu over the map, a game over the menu: two presses in one frame
    // leave the menu standing.
    Director::getInstance()->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
    step(1);
    Scene* menu = Director::getInstance()->getRunningScene();
    Director::getInstance()->pushScene(Screens::createMiniGameScene(5));
    step(1);
    for (int i = 0; i < 2; ++i) {
        HostInput in;
        in.kind = HostInput::Kind::KeyReleased;
        in.keyCode = static_cast<int>(EventKeyboard::KeyCode::KEY_BACK);
        Director::getInstance()->queueInput(in);
    }
    step(2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), menu);
}

TEST_F(ScaffoldScreens, KindsOfTheOtherFactoryGiveNothing) {
    EXPECT_EQ(Screens::createLayer(ScreenKind::BathRoom), nullptr);
    EXPECT_TRUE(logged("no layer of kind 1"));
    EXPECT_EQ(Screens::createScene(ScreenKind::MobileShop), nullptr);
    EXPECT_TRUE(logged("no screen of kind 200"));
}

}  // namespace
