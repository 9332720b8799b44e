// What a tapped town-map object opens 0.7 s after its tap: games (directly
// or through the skip-sleep popup), shop pages, the phone shop, the kitchen
// and the farm plots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FarmFixture.h"
#include "engine/ui/Menu.h"

#include "core/NativeInterface.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "shop/MainShopScreen.h"

using namespace eng;

namespace {

// What a dispatch is expected to lead to. The sweep test has a branch per value; FieldSeeds and
// FruitSeeds share one and differ only in the pair of buy buttons they check.
enum class Opens { Nothing, Game, ShopPage, PhoneShop, Kitchen, FieldSeeds, FruitSeeds };

// One object's expected outcome. The type string is compared for Game, PhoneShop and Kitchen rows
// only; the shop page and the seed rows are recognised by a cast or through farmShop() instead.
struct Row {
    int object;
    Opens opens;
    // Compared with WhichGameMiniGame in Game rows and 0 elsewhere. Objects may share a number:
    // 29, 30 and 31 all lead to game 19.
    int game;  // the game's number
    const char* type;
    // True means two things are expected after the dispatch: a logged stop of the fountain loop
    // and isFountanSoundOn set. False expects neither.
    bool stopsFountain;
};

// Every object number: the buildings, the plots, and all that opens nothing.
std::vector<Row> allRows() {
    std::vector<Row> rows = {
        {5, Opens::FruitSeeds, 0, "FarmShop", false},     {7, Opens::Game, 29, "CarRacing", true},
        {10, Opens::ShopPage, 0, "MainShopScreen", true}, {11, Opens::Game, 3, "TapFrogColor", false},
        {12, Opens::Game, 5, "Simon", false},             {14, Opens::FieldSeeds, 0, "FarmShop", false},
        {15, Opens::FieldSeeds, 0, "FarmShop", false},    {16, Opens::Game, 22, "PopTheBallon", true},
        {17, Opens::Game, 2, "TowerBuilder", false},      {19, Opens::ShopPage, 0, "MainShopScreen", true},
        {21, Opens::Game, 9, "fruitNinja", false},        {22, Opens::Game, 10, "SortTheFruit", false},
        {23, Opens::Game, 15, "SingleDoubleTap", false},  {24, Opens::Kitchen, 0, "KitchenRoom", false},
        {26, Opens::Game, 17, "Sorting", false},          {28, Opens::Game, 18, "SumonScene", false},
        {29, Opens::Game, 19, "CardMatch", false},        {30, Opens::Game, 19, "CardMatch", false},
        {31, Opens::Game, 19, "CardMatch", false},        {32, Opens::Game, 20, "CowMilk", false},
        {33, Opens::PhoneShop, 0, "MobileShop", false},   {35, Opens::Game, 22, "PopTheBallon", true},
        {37, Opens::Game, 24, "SpaceRokate", false},      {38, Opens::Game, 24, "SpaceRokate", false},
        {39, Opens::Game, 24, "SpaceRokate", false},      {40, Opens::Game, 24, "SpaceRokate", false},
        {41, Opens::Game, 25, "StickMan", false},         {43, Opens::FruitSeeds, 0, "FarmShop", false},
        {47, Opens::Game, 28, "WhackTheMole", false},     {48, Opens::Game, 28, "WhackTheMole", false},
        {52, Opens::FruitSeeds, 0, "FarmShop", false},    {53, Opens::FruitSeeds, 0, "FarmShop", false},
        {56, Opens::FruitSeeds, 0, "FarmShop", false},    {57, Opens::Game, 13, "TimberMan", false},
    };
    // Together with the table above, these numbers cover 0 to 64 once each, so an object that
    // gains an action has to move from here to the table.
    for (int k : {0, 1, 2, 3, 4, 6, 8, 9, 13, 18, 20, 25, 27, 34, 36, 42, 44, 45, 46, 49, 50, 51, 54, 55, 58, 59, 60,
                  61, 62, 63, 64})
        rows.push_back({k, Opens::Nothing, 0, "", false});
    return rows;
}

// Fixture for the dispatch tests: it gives the globals known non-default values before each case,
// and offers views of the running scene, the sound log and the map's popup.
class Dispatch : public testing_support::FarmFixture {
protected:
    // An arbitrary handle for the fountain loop; fountainStopped() looks for this very number in
    // the sound log.
    static constexpr unsigned kFountainLoop = 77;

    // SCORE and CoinCount start at 9 so that a later 0 proves that opening a game or the kitchen
    // reset them.
    void SetUp() override {
        FarmFixture::SetUp();
        FountainSound = kFountainLoop;
        SCORE = 9;
        CoinCount = 9;
    }
    // A scene is identified by its first child, the screen it carries. No scene or an empty one
    // gives an empty string, which keeps at(0) from being called without children.
    static std::string runningType() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? scene->getChildrenRef().at(0)->getTypeName() : "";
    }
    // Searches the whole log since the last audio reset for the exact line "effect stop 77", so
    // stops made before the dispatch must be cleared first or they would count too.
    bool fountainStopped() {
        const std::vector<std::string> s = sounds();
        return std::find(s.begin(), s.end(), "effect stop " + std::to_string(kFountainLoop)) != s.end();
    }
    Node* popup() const { return map->getChildByTag(kPopupTag); }
    // The map's cat stops the fountain loop on every frame the fountain is
    // off screen; turned on screen with its jets off, only a dispatch stops it.
    void fountainOnScreen() {
        // The offset is taken from the world's centre at (2000, 2000). atan2(x, y) measures the
        // angle from straight up, and its negative turns the fountain to the top: an offset of
        // (1000, 0) gives 90 degrees and a rotation of -90.
        const Vec2 d = object(LavelScreen::kFountainObject)->getPosition() - Vec2(2000, 2000);
        world->setRotation(-std::atan2(d.x, d.y) * 180.0f / float(M_PI));
        const Vec2 at = world->convertToWorldSpace(object(LavelScreen::kFountainObject)->getPosition());
        // A failed ASSERT leaves only this helper; the test that called it records the failure and
        // carries on.
        ASSERT_TRUE(at.x >= 0 && at.x <= 1024 && at.y > 0) << at.x << ", " << at.y;
        // Forget the stops of the frames it stood off screen.
        step(1);
        AudioEngine::getInstance().reset();
        // Cleared so that a true value after the dispatch can only have been set since this point.
        isFountanSoundOn = false;
    }
};

// Runs every row on a fresh map, checks the frame before the dispatch, the dispatch frame and the
// one after it, then branches on what the row should open.
TEST_F(Dispatch, EveryObjectOpensItsRowWithTheSleepGate) {
    for (const Row& row : allRows()) {
        // The two values straddle the gate: above 24 a game opens directly, at 24 the popup comes
        // first. Rows that are not games run once, with 25.
        for (int sleep : {25, 24}) {
            if (sleep == 24 && row.opens != Opens::Game) continue;
            SCOPED_TRACE("object " + std::to_string(row.object) + ", sleep " + std::to_string(sleep));
            // The framework has already called SetUp for the test, so each case tears that state
            // down before building its own. The last SetUp is matched by the framework's final
            // TearDown.
            TearDown();
            SetUp();
            setSleep(sleep);
            buildMap();
            fountainOnScreen();
            Scene* mapScene = Director::getInstance()->getRunningScene();

            map->scheduleDispatch(row.object);
            // Stops one frame short of the delay: the flag and the popup must still be untouched,
            // which pins the dispatch to the exact frame of the next step.
            step(kDispatchFrames - 1);
            EXPECT_FALSE(IsFromLevelScreen);
            EXPECT_EQ(popup(), nullptr);
            step(1);
            EXPECT_TRUE(IsFromLevelScreen);
            EXPECT_EQ(map->tappedObject, row.object);
            EXPECT_EQ(fountainStopped(), row.stopsFountain);
            EXPECT_EQ(isFountanSoundOn, row.stopsFountain);
            // Whether a popup must lie over the map. Kitchen and direct games change the scene
            // instead. Object 7 is not covered at sleep 25, but is at 24, where the popup is the
            // sleep offer.
            const bool covered = row.opens != Opens::Nothing && row.opens != Opens::Kitchen &&
                                 !(row.opens == Opens::Game && sleep > 24);
            // Must hold before the switch, whose popup branches use popup() without a null check
            // of their own.
            ASSERT_EQ(popup() != nullptr, covered);
            step(1);  // a pushed or replaced scene shows

            switch (row.opens) {
                case Opens::Nothing:
                    // Comparing scene pointers shows that nothing was pushed or replaced.
                    EXPECT_EQ(Director::getInstance()->getRunningScene(), mapScene);
                    break;
                case Opens::Game:
                    EXPECT_EQ(WhichGameMiniGame, row.game);
                    EXPECT_EQ(SCORE, 0);
                    EXPECT_EQ(CoinCount, 0);
                    // Checked for both sleep values before anything is paid; only the paid route
                    // below turns it true.
                    EXPECT_FALSE(isMiniGamePlay);
                    if (sleep > 24) {
                        EXPECT_EQ(runningType(), row.type);
                        // Two scenes on the stack: the game was pushed and the map waits beneath
                        // it.
                        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
                    } else {
                        EXPECT_EQ(Director::getInstance()->getRunningScene(), mapScene);
                        EXPECT_EQ(popup()->getTypeName(), "KeepSleepScreen");
                        EXPECT_EQ(popup()->getLocalZOrder(), 5000);
                        // Paid there, the map's game earns the return bonus as well.
                        auto* offer = dynamic_cast<KeepSleepScreen*>(popup());
                        ASSERT_NE(offer, nullptr);
                        UserDefault::getInstance().setIntegerForKey("TotaleCoins", 75);
                        // The callback is called directly with its own button, so no touch is
                        // simulated; the step after it lets the game's scene take over.
                        offer->menuCoinCallback(offer->payButton());
                        step(1);
                        EXPECT_TRUE(isMiniGamePlay);
                        EXPECT_EQ(runningType(), row.type);
                        EXPECT_EQ(NativeInterface::GetProgress(4), 100);
                    }
                    break;
                case Opens::ShopPage: {
                    auto* shop = dynamic_cast<MainShopScreen*>(popup());
                    ASSERT_NE(shop, nullptr);
                    EXPECT_EQ(shop->getLocalZOrder(), 10000);
                    // The shop's page carries the same tag as the map's popup. The two do not
                    // clash because each lookup searches the children of a different node.
                    EXPECT_NE(shop->getChildByTag(kPopupTag), nullptr) << "its page";
                    break;
                }
                case Opens::PhoneShop:
                    EXPECT_EQ(popup()->getTypeName(), row.type);
                    EXPECT_EQ(popup()->getLocalZOrder(), 5000);
                    EXPECT_TRUE(PlayExpressionSound);
                    break;
                case Opens::Kitchen:
                    EXPECT_EQ(runningType(), row.type);
                    EXPECT_FALSE(InLevelScreen);
                    EXPECT_EQ(SCORE, 0);
                    EXPECT_EQ(CoinCount, 0);
                    break;
                case Opens::FieldSeeds:
                case Opens::FruitSeeds: {
                    FarmShop* shop = farmShop();
                    ASSERT_NE(shop, nullptr);
                    EXPECT_EQ(shop->getLocalZOrder(), 10000);
                    EXPECT_EQ(shop->seedPage->getScale(), 1);
                    // Field plots offer buttons 1 and 2, fruit plots 3 and 4.
                    const int first = row.opens == Opens::FieldSeeds ? 1 : 3;
                    EXPECT_NE(shop->buyButtons[first], nullptr);
                    EXPECT_NE(shop->buyButtons[first + 1], nullptr);
                    break;
                }
            }
            // The phone shop alone leaves this flag set; every other outcome must leave it false.
            if (row.opens != Opens::PhoneShop) {
                EXPECT_FALSE(PlayExpressionSound);
            }
        }
    }
}

// The second tap changes the object but not the time: object 33 opens kDispatchFrames after the
// tap on 21, not 20 frames later. Sleep is 50, so game 21 would have opened directly and shown up
// as a second scene.
TEST_F(Dispatch, TwoTapsWithinTheDelayOpenOnlyTheLaterObject) {
    setSleep(50);
    buildMap();
    map->scheduleDispatch(21);
    step(20);
    map->scheduleDispatch(33);
    step(kDispatchFrames - 20);  // 0.7 s after the first tap
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getTypeName(), "MobileShop");
    // Runs well past the moment, 20 frames on, at which a separate timer for the second tap would
    // have fired.
    step(60);
    int opened = 0;
    // Each comparison adds 1 for a child with the popup tag, so a second popup under the same tag
    // is noticed, which getChildByTag alone would hide.
    for (Node* n : map->getChildrenRef()) opened += n->getTag() == kPopupTag;
    EXPECT_EQ(opened, 1) << "one dispatch only";
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u) << "the first object opened too";
    EXPECT_EQ(WhichGameMiniGame, 0);
}

TEST_F(Dispatch, AHeldCatIsDroppedBeforeTheBuildingOpens) {
    setSleep(50);
    buildMap();
    map->scheduleDispatch(41);
    step(10);
    holdCat();  // picked up during the 0.7 s
    // 10 + (kDispatchFrames - 11) is one frame short of the dispatch, so the cat must still be
    // held here and be let go by the very next frame.
    step(kDispatchFrames - 11);
    EXPECT_TRUE(catIsHeld());
    step(1);
    EXPECT_FALSE(catIsHeld());
    step(1);
    EXPECT_EQ(runningType(), "StickMan");
}

// Channels 0 and 10 give the bathroom track after a stop; channel 2 plays its dance track with no
// stop logged.
TEST_F(Dispatch, KitchenStartsTheRoomMusicOfTheTelevision) {
    struct Case {
        int channel;
        std::vector<std::string> music;
    };
    const Case cases[] = {
        {0, {"music stop", "music play bathroom_bg.mp3 loop=1"}},
        {10, {"music stop", "music play bathroom_bg.mp3 loop=1"}},
        {2, {"music play dance2.mp3 loop=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TearDown();
        SetUp();
        CountTv = c.channel;
        buildMap();
        InLevelScreen = true;
        // Building the map starts music of its own, so the log is emptied to leave only what the
        // dispatch plays.
        AudioEngine::getInstance().reset();
        dispatch(24);
        std::vector<std::string> music;
        // rfind with position 0 is a prefix test: effect lines are dropped and the music lines
        // keep their order, which the comparison depends on.
        for (const std::string& s : sounds())
            if (s.rfind("music", 0) == 0) music.push_back(s);
        EXPECT_EQ(music, c.music);
        step(1);
        EXPECT_EQ(runningType(), "KitchenRoom");
        EXPECT_FALSE(InLevelScreen);
    }
}

TEST_F(Dispatch, ShopFrameClosesBackOntoTheMap) {
    buildMap();
    dispatch(19);
    auto* shop = dynamic_cast<MainShopScreen*>(popup());
    ASSERT_NE(shop, nullptr);
    // Set by hand so that the false expected after closing proves the close cleared it.
    PlayExpressionSound = true;
    Node* home = nullptr;
    // The home button is the item tagged 0 in a menu of the shop. A later menu overwrites the
    // result of an earlier one, so the last menu among the children decides.
    for (Node* n : shop->getChildrenRef())
        if (auto* menu = dynamic_cast<Menu*>(n)) home = menu->getChildByTag(0);
    ASSERT_NE(home, nullptr);
    shop->buttonAction(home);
    EXPECT_EQ(popup(), nullptr);
    // Closed over the map: the fountain may sound again, the cat speaks.
    EXPECT_FALSE(isFountanSoundOn);
    EXPECT_FALSE(PlayExpressionSound);
}

// Plots 1 and 2 show kind 1 or 2, the others here kind 3 or 4. A stored kind of the wrong group
// falls back to the group's higher one: 3 on plot 2 shows 2, 1 on plot 4 shows 4. Only values
// outside 1 to 4, such as 0, 12 and -1, are also logged.
TEST_F(Dispatch, AGrowingPlotShowsTheCountdownOfTheKindItGrows) {
    struct Case {
        int plot, tapped, stored, shown;
        bool logs;
    };
    const Case cases[] = {
        {1, 14, 1, 1, false}, {2, 15, 3, 2, false}, {1, 14, 0, 2, true}, {3, 5, 3, 3, false},
        {4, 53, 1, 4, false}, {6, 52, 12, 4, true}, {7, 56, -1, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("plot " + std::to_string(c.plot) + " stored " + std::to_string(c.stored));
        TearDown();
        SetUp();
        // Stored before the map is built, with a time 500 past kNow so that the plot is still
        // growing when tapped.
        storePlot(c.plot, true, c.stored, false, kNow + 500);
        buildMap();
        dispatch(c.tapped);
        FarmShop* shop = farmShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->timerPage->getScale(), 1);
        // Exactly one button may exist, that of the shown kind; the other three must be null.
        for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(shop->buyButtons[kind] != nullptr, kind == c.shown) << kind;
        EXPECT_EQ(logged("stored seed kind"), c.logs);
    }
}

}  // namespace
