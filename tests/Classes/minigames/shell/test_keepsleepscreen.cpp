// The skip-sleep popup: 75 coins fill sleep and start the chosen game, fewer
// open the out-of-coins popup, the close drops the game 0.2 s later and no
// pay press counts once the player has cancelled.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "shop/OutOfCoinPopUp.h"

using namespace eng;
using namespace shell_test;

namespace {

class SkipSleep : public ShellFixture {
protected:
    // Over a screen, as the menu and the town map add it.
    KeepSleepScreen* open(int game, int coins, int sleep = 10) {
        auto& store = UserDefault::getInstance();
        store.setIntegerForKey("TotaleCoins", coins);
        store.setIntegerForKey("progressStatusOfLavel4", sleep);
        runEmptyScene();
        base = Director::getInstance()->getRunningScene();
        screen = Layer::create();
        base->addChild(screen);
        WhichGameMiniGame = game;
        TestGame::nextNumber() = game;
        KeepSleepScreen* popup = KeepSleepScreen::create();
        screen->addChild(popup, kPopupZOrder, kPopupTag);
        step(1);
        return popup;
    }
    Node* screen = nullptr;
};

struct PayCase {
    int game;
    int coins;
    bool pushed;
    bool banner;  // taken down first
};

TEST_F(SkipSleep, PayingFillsSleepAndStartsTheGame) {
    // 75 is exactly the price and leaves 0 coins; 200 leaves 125. Numbers 0 and 31 lie outside the
    // games 1 to 30: the press still takes 75 of the 80 coins and fills sleep, but no scene is
    // pushed.
    const PayCase cases[] = {{9, 75, true, false}, {14, 200, true, true}, {0, 80, false, false}, {31, 80, false, false}};
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.game);
        // Each case gets a fresh fixture. TearDown comes first because gtest has already run
        // SetUp, and gtest's own TearDown then matches the last SetUp of the loop.
        TearDown();
        SetUp();
        KeepSleepScreen* popup = open(c.game, c.coins);
        tapOn(popup->payButton());
        EXPECT_EQ(screen->getChildByTag(kPopupTag), nullptr);
        EXPECT_EQ(NativeInterface::GetCoins(), c.coins - 75);
        EXPECT_EQ(NativeInterface::GetProgress(4), 100);
        step(1);
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), c.pushed ? 2u : 1u);
        EXPECT_EQ(game() != nullptr, c.pushed);
        EXPECT_EQ(isMiniGamePlay, c.pushed);
        EXPECT_EQ(WhichGameMiniGame, c.game);
        // The size is checked first because back() on an empty list is undefined. The banner call
        // has to be the last one recorded.
        EXPECT_EQ(calls().size() > 0 && calls().back() == "ads hideBanner AdMob home", c.banner);
    }
}

TEST_F(SkipSleep, TooFewCoinsOpenTheOutOfCoinsPopupInItsPlace) {
    // One coin below the price.
    KeepSleepScreen* popup = open(12, 74);
    tapOn(popup->payButton());
    auto* shortOf = dynamic_cast<OutOfCoinPopUp*>(screen->getChildByTag(kPopupTag));
    ASSERT_NE(shortOf, nullptr);
    EXPECT_EQ(shortOf->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(screen->getChildrenCount(), 1u) << "the skip-sleep popup is gone";
    EXPECT_EQ(NativeInterface::GetCoins(), 74);
    EXPECT_EQ(NativeInterface::GetProgress(4), 10);
    EXPECT_EQ(WhichGameMiniGame, 0);
    EXPECT_TRUE(isOpenFromMinigame);
    step(1);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(SkipSleep, TheCloseLeavesTwelveFramesLaterAndPayDoesNothingMeanwhile) {
    KeepSleepScreen* popup = open(9, 500);
    tapOn(popup->closeButton());
    EXPECT_EQ(WhichGameMiniGame, 0);
    // Ten frames are about 0.17 s, short of the 0.2 s after which the popup leaves.
    step(10);
    ASSERT_EQ(screen->getChildByTag(kPopupTag), popup);
    // Pressed in the shrink: no coins, no sleep, no game.
    popup->menuCoinCallback(popup->payButton());
    // No step stands between this tap and the next check, so the last frames of the shrink pass
    // inside the tap.
    tapOn(popup->payButton());
    EXPECT_EQ(screen->getChildByTag(kPopupTag), nullptr) << "gone at +12 frames";
    EXPECT_EQ(NativeInterface::GetCoins(), 500);
    EXPECT_EQ(NativeInterface::GetProgress(4), 10);
    step(1);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_FALSE(isMiniGamePlay);
}

TEST_F(SkipSleep, APressOverItsOwnPopupIsIgnored) {
    KeepSleepScreen* popup = open(9, 500);
    // A child carrying the popup tag marks the popup as covered. The callback is called directly,
    // so the result does not depend on which node a touch would reach.
    popup->addChild(Layer::create(), 1, kPopupTag);
    popup->menuCoinCallback(popup->payButton());
    step(1);
    EXPECT_EQ(NativeInterface::GetCoins(), 500);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
}

}  // namespace
