// The games still to be built stand on the mini-game frame: each is reached
// from the menu by its number, builds its layer of the right class and
// number (on a physics scene where its play needs one), registers a retry in
// its form and the start and resume steps it has. The skip-sleep popup,
// reached by kind, closes by its button.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/core/Scene.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "minigames/physics/jumpperKit.h"
#include "minigames/reflex/FindTheBoo.h"
#include "minigames/reflex/fruitNinja.h"
#include "minigames/shell/HintPopup.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameLavelScreen.h"
#include "minigames/shell/MiniGameLayer.h"
#include "minigames/shell/PauseScene.h"
#include "town/LavelScreen.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findFirst;

namespace {

// A table of game numbers and layer type names drives the first three tests, which launch each
// game from the menu, build its layer for a retry and compare which start and resume steps it has.
// The later ones call those steps directly for games 8, 9 and 14 and look at what is scheduled,
// paused or enabled afterwards. The fixture starts on the map scene and keeps it in map, where
// those tests hang most of the layers and popups they build. Waits are counted in frames, so a
// changed animation length or delay can call for a changed step count.
struct Scaffold {
    int game;
    const char* type;
};

// Every game of the menu but connect the dots, which is built in full.
const Scaffold kScaffolds[] = {
    {1, "Game2048"},       {2, "TowerBuilder"},     {3, "TapFrogColor"}, {5, "Simon"},         {6, "FlapyBird"},
    {7, "FeedTheFrog"},    {8, "FindTheBoo"},       {9, "fruitNinja"},   {10, "SortTheFruit"}, {11, "DuckHunter"},
    {12, "JigShowPop"},    {13, "TimberMan"},       {14, "jumpperKit"},  {15, "SingleDoubleTap"},
    {16, "TicTacToe"},     {17, "Sorting"},         {18, "SumonScene"},  {19, "CardMatch"},    {20, "CowMilk"},
    {21, "Triplejump"},    {22, "PopTheBallon"},    {23, "flyTrap"},     {24, "SpaceRokate"},  {25, "StickMan"},
    {26, "TapFrog"},       {27, "ColorMatch"},      {28, "WhackTheMole"}, {29, "CarRacing"},   {30, "OddManOut"},
};

// The launch test compares this in both directions: these three games must have a physics world
// and the rest must have none.
bool usesPhysics(int game) { return game == 14 || game == 21 || game == 27; }


class ScaffoldScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Stored before the map is created, so the map is built with this value already in place.
        UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel4", 60);
        runScene(LavelScreen::createScene());
        map = findFirst<LavelScreen>();
        ASSERT_NE(map, nullptr);
    }

    // The first child of the running scene, which for a launched game is its layer. Gives null
    // without a scene or with an empty one, where at(0) would have nothing to return.
    static Node* root() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? scene->getChildrenRef().at(0) : nullptr;
    }

    LavelScreen* map = nullptr;
};

TEST_F(ScaffoldScreens, EveryEntryLaunchesItsGameFromTheMenuAndComesBackToIt) {
    Director* director = Director::getInstance();
    director->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
    step(1);
    // Kept to compare by address later: home must lead back to this same scene object, not to a
    // newly built menu.
    Scene* menuScene = director->getRunningScene();
    auto* menu = findFirst<MiniGameLavelScreen>();
    ASSERT_NE(menu, nullptr);
    for (const Scaffold& s : kScaffolds) {
        SCOPED_TRACE(s.type);
        // The car race has no reachable icon; its button still launches it.
        menu->buttonCallback(menu->icon(s.game));
        step(2);
        ASSERT_NE(director->getRunningScene(), menuScene);
        Node* layer = root();
        ASSERT_NE(layer, nullptr);
        // The type name pins down the exact class, while the cast below only shows that the layer
        // stands on the common base.
        EXPECT_EQ(layer->getTypeName(), s.type);
        auto* game = dynamic_cast<MiniGameLayer*>(layer);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->gameNumber(), s.game);
        EXPECT_EQ(WhichGameMiniGame, s.game);
        EXPECT_EQ(director->getRunningScene()->getPhysicsWorld() != nullptr, usesPhysics(s.game));

        // Through the hint, a pause, a retry and a pause again, home to the menu.
        step(7);
        auto* hint = findFirst<HintPopup>();
        ASSERT_NE(hint, nullptr);
        step(31);  // it opens from scale 0
        tapOn(hint->closeItem());
        step(13);
        EXPECT_EQ(findFirst<HintPopup>(), nullptr);
        // The order matters: the retry leaves a game running that can be paused again, while home
        // ends the visit.
        for (int tag : {PauseScene::kRetryTag, PauseScene::kHomeTag}) {
            // Looked up anew in each pass, because the retry replaces the layer and the old
            // pointer no longer stands for the running game.
            game = findFirst<MiniGameLayer>();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->gameNumber(), s.game);
            tapOn(game->hud().pauseItem);
            step(31);
            auto* pause = findFirst<PauseScene>();
            ASSERT_NE(pause, nullptr);
            tapOn(pause->item(tag));
            step(2);
        }
        EXPECT_EQ(director->getRunningScene(), menuScene);
        EXPECT_EQ(findFirst<HintPopup>(), nullptr) << "a retry shows no hint";
        EXPECT_FALSE(menu->isLaunchPending());
    }
}

TEST_F(ScaffoldScreens, RetryBuildsAFreshLayerOrForTheRunnerAFreshScene) {
    for (const Scaffold& s : kScaffolds) {
        SCOPED_TRACE(s.type);
        const MiniGameBuilders& b = MiniGameCatalog::builders(s.game);
        // Needed in both retry forms, since the scene builder is what a game is launched with.
        ASSERT_NE(b.createScene, nullptr);
        // A game that retries as a whole scene offers no layer builder, so the layer checks below
        // are skipped for it.
        if (MiniGameCatalog::entry(s.game)->retryForm == RetryForm::Scene) {
            EXPECT_EQ(b.createLayer, nullptr) << "its retry replaces the scene";
            continue;
        }
        Layer* fresh = MiniGameCatalog::createLayer(s.game);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->getTypeName(), s.type);
        // The new layer arrives without a parent; placing it is up to the caller.
        EXPECT_EQ(fresh->getParent(), nullptr);
        EXPECT_EQ(dynamic_cast<MiniGameLayer*>(fresh)->gameNumber(), s.game);
    }
}

TEST_F(ScaffoldScreens, OnlyFishingSlicingAndTheTileJumperAddStartOrResumeSteps) {
    for (const Scaffold& s : kScaffolds) {
        SCOPED_TRACE(s.type);
        const MiniGameBuilders& b = MiniGameCatalog::builders(s.game);
        // Comparing two booleans checks both directions: a missing step fails, and so does a step
        // that turns up on a game not named here.
        EXPECT_EQ(b.startAfterHint != nullptr, s.game == 8 || s.game == 9 || s.game == 14);
        EXPECT_EQ(b.resumeAfterPause != nullptr, s.game == 14);
    }
}

TEST_F(ScaffoldScreens, FishingStartSetsItsSpawnersPollAndWantedKindGoing) {
    Layer* fishing = MiniGameCatalog::createLayer(8);
    map->addChild(fishing);
    // The step is called directly, without a hint popup, so whatever is scheduled afterwards comes
    // from it or from building the layer.
    MiniGameCatalog::builders(8).startAfterHint(fishing);
    for (auto selector :
         {schedule_selector(FindTheBoo::GenerateFirstLine), schedule_selector(FindTheBoo::GenerateSecondLine),
          schedule_selector(FindTheBoo::GenerateThirdLine), schedule_selector(FindTheBoo::GenerateFourthLine),
          schedule_selector(FindTheBoo::UpdateTime), schedule_selector(FindTheBoo::TopDisplaySprite)})
        EXPECT_TRUE(fishing->isScheduled(selector));
    // Another game's layer is left alone.
    Layer* other = MiniGameCatalog::createLayer(10);
    // A layer of game 10 goes to the start step of game 8, which must notice the other class
    // before it schedules anything.
    map->addChild(other);
    MiniGameCatalog::builders(8).startAfterHint(other);
    EXPECT_FALSE(other->isScheduled(schedule_selector(FindTheBoo::UpdateTime)));
}

TEST_F(ScaffoldScreens, SlicingStartAddsTheLateFruitsAfterThirtySeconds) {
    Layer* slicing = MiniGameCatalog::createLayer(9);
    map->addChild(slicing);
    MiniGameCatalog::builders(9).startAfterHint(slicing);
    EXPECT_TRUE(slicing->isScheduled(schedule_selector(fruitNinja::IncreaseFruits)));
    EXPECT_TRUE(slicing->isScheduled(schedule_selector(fruitNinja::UpdateTime)));
    EXPECT_TRUE(slicing->isScheduled(schedule_selector(fruitNinja::IncreaseMoreFruits)));
    EXPECT_FALSE(slicing->isScheduled(schedule_selector(fruitNinja::IncreaseMoreFruitsInit)));
    // At 60 frames a second this is 30 seconds and two frames to spare. By then IncreaseMoreFruits
    // has run its single time and IncreaseMoreFruitsInit has taken its place on the schedule.
    step(30 * 60 + 2);
    EXPECT_TRUE(slicing->isScheduled(schedule_selector(fruitNinja::IncreaseMoreFruitsInit)));
    EXPECT_FALSE(slicing->isScheduled(schedule_selector(fruitNinja::IncreaseMoreFruits))) << "once";
}

TEST_F(ScaffoldScreens, TileRowsRestartOnlyOnceTheyMove) {
    // Built as a scene, not as a bare layer, because the cat's body needs the scene's physics
    // world.
    Scene* scene = jumpperKit::createScene();
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    runScene(scene);
    auto* jumper = findFirst<jumpperKit>();
    ASSERT_NE(jumper, nullptr);
    // A plain sprite with a 40 by 40 box stands as the cat, so the steps have a body whose enabled
    // state and velocity can be read.
    jumper->cat = Sprite::create();
    jumper->cat->setPhysicsBody(PhysicsBody::createBox(Size(40, 40)));
    jumper->addChild(jumper->cat);
    PhysicsBody* body = jumper->cat->getPhysicsBody();
    // Rows 2..7 restart, each in its first 15 slots.
    jumper->rows.resize(9);
    // The six rows are counted from here: 2 + 5 = 7 is the last.
    jumper->currentRow = 2;
    // Each tile starts paused, so isPaused() later tells whether the resume step reached it.
    auto pausedTile = [&](size_t row, size_t slot) {
        Node* tile = Node::create();
        jumper->addChild(tile);
        tile->pause();
        jumper->rows[row][slot] = tile;
        return tile;
    };
    // Two tiles mark opposite corners of the block, row 2 slot 0 and row 7 slot 14. The other two
    // lie one row and one slot outside it, which catches a limit that is off by one.
    Node* first = pausedTile(2, 0);
    Node* last = pausedTile(7, 14);
    Node* belowTheSix = pausedTile(8, 0);
    Node* pastTheFifteen = pausedTile(3, 15);

    const MiniGameBuilders& b = MiniGameCatalog::builders(14);
    // Switched off by hand, so finding the body enabled later proves that the step did it.
    body->setEnabled(false);
    b.resumeAfterPause(jumper);
    EXPECT_FALSE(body->isEnabled()) << "before the first tap nothing restarts";
    EXPECT_TRUE(first->isPaused());
    b.startAfterHint(jumper);
    EXPECT_TRUE(body->isEnabled()) << "the hint's close enables the cat at once";
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
    EXPECT_TRUE(first->isPaused());

    // Stands for the first tap having happened; the same resume call that did nothing above must
    // now take effect.
    jumper->started = true;
    body->setEnabled(false);
    b.resumeAfterPause(jumper);
    EXPECT_TRUE(body->isEnabled());
    // The resume gives the cat a downward push of 10, where the start after the hint left it at
    // rest.
    EXPECT_EQ(body->getVelocity(), Vec2(0, -10));
    EXPECT_FALSE(first->isPaused());
    EXPECT_FALSE(last->isPaused());
    EXPECT_TRUE(belowTheSix->isPaused());
    EXPECT_TRUE(pastTheFifteen->isPaused());
}

TEST_F(ScaffoldScreens, TheSkipSleepPopupByKindClosesByItsButtonDroppingTheGame) {
    // Set to true and checked again at the end: closing this popup must leave the flag alone.
    PlayExpressionSound = true;
    // Any number but 0 would do, so that the reset to 0 can be seen.
    WhichGameMiniGame = 24;
    auto* popup = dynamic_cast<KeepSleepScreen*>(Screens::createLayer(ScreenKind::KeepSleepScreen));
    ASSERT_NE(popup, nullptr);
    map->addChild(popup, kPopupZOrder, kPopupTag);
    step(1);
    tapOn(popup->closeButton());
    // Checked before the frames below: the game number is dropped at the tap, while the popup
    // still needs time to leave.
    EXPECT_EQ(WhichGameMiniGame, 0);
    step(12);
    EXPECT_EQ(map->getChildByTag(kPopupTag), nullptr);
    EXPECT_TRUE(PlayExpressionSound);
}

// Layers and scenes are made by separate functions, each with its own kinds. A kind asked of the
// wrong one gives null and a log line with its number, 1 for the bathroom and 200 for the phone
// shop.
TEST_F(ScaffoldScreens, KindsOfTheOtherFactoryGiveNothing) {
    EXPECT_EQ(Screens::createLayer(ScreenKind::BathRoom), nullptr);
    EXPECT_TRUE(logged("no layer of kind 1"));
    EXPECT_EQ(Screens::createScene(ScreenKind::MobileShop), nullptr);
    EXPECT_TRUE(logged("no screen of kind 200"));
}

}  // namespace
