// The need-hint bubble: its 5-second pop with the picture of the hint, its
// hold time, the sleeping cat's bubble that never shows, and what a tap on it
// does on each screen.
#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/nodes/Sprite.h"

#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "minigames/shell/MiniGameLavelScreen.h"

using namespace eng;
using namespace cat_testing;
using testing_support::findFirst;

namespace {

// One step is a sixtieth of a second, so 300 steps make the five seconds between pops.
constexpr int kFramesPer5s = 300;

// Needs that keep the hint as it is through the frame refresh.
void needFor(int hint) {
    // Every idle frame picks the hint again from these stored needs, and with all of them at 50 a
    // hint of 2, 3 or 4 would fall back to 0. The need behind the hint is therefore set to 10:
    // hint 4 gives food 50, happiness 50, sleep 10. Hints 1 and 5 survive the refresh without a
    // low need.
    const int food = hint == 2 ? 10 : 50, happiness = hint == 3 ? 10 : 50, sleep = hint == 4 ? 10 : 50;
    eng::UserDefault& store = eng::UserDefault::getInstance();
    store.setIntegerForKey("progressStatusOfLavel1", 50);
    store.setIntegerForKey("progressStatusOfLavel2", food);
    store.setIntegerForKey("progressStatusOfLavel3", happiness);
    store.setIntegerForKey("progressStatusOfLavel4", sleep);
}

class CatBubble : public CatFixture {};

TEST_F(CatBubble, PopsEveryFiveSecondsWithTheHintsPictureAboveTheCatForItsHoldTime) {
    struct Case {
        CatScreen screen;
        int hint;
        const char* picture;
        int upUntil;  // frames after the pop at which it is still fully up
    };
    // The living room holds its bubble for a shorter time: still full at frame 70 and gone by
    // frame 90, against 190 and 210 elsewhere.
    const Case cases[] = {
        {CatScreen::BathRoom, 1, "home_hint_toilet.png", 190},
        {CatScreen::Kitchen, 2, "home_hint_food.png", 190},
        {CatScreen::TownMap, 3, "home_hint_game.png", 190},
        {CatScreen::BedRoom, 4, "home_hint_sleep.png", 190},
        {CatScreen::LivingRoom, 5, "home_hint_hospital.png", 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(screenName(c.screen));
        freshScreen();
        popUpNumber = c.hint;
        needFor(c.hint);
        CatActor& cat = make(c.screen);
        // Stops one frame short, so that the next single step proves the pop starts on frame 300
        // and not before.
        step(kFramesPer5s - 1);
        EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);
        step(1);
        EXPECT_EQ(cat.hintBubble->getFileName(), c.picture);
        EXPECT_EQ(cat.hintBubble->getPosition(), cat.cat->getPosition() + Vec2(105, 315));
        step(30);
        EXPECT_FLOAT_EQ(cat.hintBubble->getScale(), 1.0f);
        // The 30 frames of growing already count towards the hold, so a case of 190 steps 160 more
        // here.
        step(c.upUntil - 30);
        EXPECT_FLOAT_EQ(cat.hintBubble->getScale(), 1.0f);
        step(20);
        EXPECT_FLOAT_EQ(cat.hintBubble->getScale(), 0.0f);
        // No action left means the whole pop has run out, not just that the scale passed through
        // zero.
        EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(CatBubble, NoHintNoBubbleAndTheTubKeepsItDownThoughThePictureChanges) {
    bool inTub = false;
    CatHooks hooks;
    // Captured by reference, so changing the local variable later changes what the cat is told
    // without building it again.
    hooks.inTub = [&] { return inTub; };
    popUpNumber = 0;
    CatActor& cat = make(CatScreen::BathRoom, hooks);
    step(kFramesPer5s + 30);
    EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
    EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);

    inTub = true;
    popUpNumber = 4;
    setNeeds(50, 50, 50, 10);
    // This runs from frame 330 to 630 and so crosses the second tick at 600. A bubble popped there
    // would still be up, so zero running actions shows that it never started.
    step(kFramesPer5s);
    EXPECT_EQ(cat.hintBubble->getFileName(), "home_hint_sleep.png");
    EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
}

TEST_F(CatBubble, WhileTheCatSleepsInTheBedroomNoScreenShowsItsBubble) {
    setSleeping(true);
    // Food is low and the hint matches it, so only the sleep can be what keeps the bubble down.
    setNeeds(50, 10, 50, 50);
    popUpNumber = 2;
    for (CatScreen s : kAllScreens) {
        SCOPED_TRACE(screenName(s));
        freshScreen();
        CatActor& cat = make(s);
        // Passes three ticks and ends 30 frames after the last, when a pop would be at full size.
        step(3 * kFramesPer5s + 30);
        EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey)) << "the timer runs all the same";
        EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
        EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(cat.hintBubble->getPosition(), Vec2(100000, 100000));
        EXPECT_FALSE(cat.HintTapped(cat.hintBubble->getPosition() + Vec2(1, 1)));
    }
}

TEST_F(CatBubble, HidingStopsTheTimerAndArmingAgainStartsAFreshFiveSeconds) {
    popUpNumber = 3;
    setNeeds(50, 50, 10, 50);
    CatActor& cat = make(CatScreen::Kitchen);
    step(kFramesPer5s + 10);
    EXPECT_GT(cat.hintBubble->getScale(), 0.0f);
    cat.HideHint();
    EXPECT_FALSE(screen->isScheduled(CatActor::kHintKey));
    EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
    // Two whole periods, so a timer that had survived the hiding would have popped the bubble by
    // now.
    step(2 * kFramesPer5s);
    EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 0u);

    cat.ArmHint();
    // 200 frames pass before the second call and 100 after it, which makes 300 from the first. Had
    // the second call restarted the count, only 100 would have run and no pop would be due.
    step(kFramesPer5s - 100);
    cat.ArmHint();  // already armed: the running timer is kept
    step(100);
    EXPECT_EQ(cat.hintBubble->getNumberOfRunningActions(), 1u);
}

TEST_F(CatBubble, ANewCatOnTheSameScreenArmsItsOwnTimers) {
    popUpNumber = 1;
    make(CatScreen::BathRoom);
    step(10);
    // The screen lets go of the actor before it is destroyed, so it is not left pointing at a dead
    // cat.
    screen->actor = nullptr;
    actor.reset();
    // The timers are kept on the screen under fixed keys, so the old cat must take its own away or
    // they would outlive it.
    EXPECT_FALSE(screen->isScheduled(CatActor::kHintKey));
    EXPECT_FALSE(screen->isScheduled(CatActor::kIdleKey));
    CatActor& second = make(CatScreen::BathRoom);
    step(kFramesPer5s);
    EXPECT_EQ(second.hintBubble->getNumberOfRunningActions(), 1u);
}

// Nothing and Hidden both stay on the scene and differ only in whether the bubble closes. Menu
// puts a second scene on the stack, while Reception is a child laid over the current screen.
enum class Outcome { Nothing, Hidden, BathRoom, Kitchen, BedRoom, Menu, Reception };

struct TapCase {
    CatScreen screen;
    int hint;
    Outcome outcome;
};

class BubbleTaps : public CatFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BubbleTaps, GoWhereTheNeedIsServed) {
    const TapCase& c = GetParam();
    CatActor::setReceptionFactory([] { return static_cast<Node*>(Layer::create()); });
    CountTv = 0;
    // Starts true so that a tap which clears it can be told from one that leaves it alone.
    InLevelScreen = true;
    popUpNumber = c.hint;
    needFor(c.hint);
    CatActor& cat = make(c.screen);
    step(1);
    // Placed and scaled by hand after the frame has run, which saves waiting for a pop and gives
    // the taps known coordinates.
    cat.hintBubble->setPosition(600, 400);
    cat.hintBubble->setScale(1);
    const bool room = c.screen != CatScreen::TownMap;

    EXPECT_FALSE(cat.HintTapped(Vec2(590, 420))) << "beside the bubble";
    EXPECT_TRUE(cat.HintTapped(Vec2(620, 420)));
    // The change of scene a tap asks for happens on the next frame, so the running scene is read
    // on both sides of one step.
    Scene* before = Director::getInstance()->getRunningScene();
    step(1);
    Scene* after = Director::getInstance()->getRunningScene();

    EXPECT_EQ(timesPlayed("btn.mp3"), room ? 1 : 0);
    const auto& calls = sounds();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "effect stopAll"), calls.end());
    // The living room's menu is left out: there the tap hides the bubble and no tune is restarted.
    const bool leaves = c.outcome == Outcome::BathRoom || c.outcome == Outcome::Kitchen ||
                        c.outcome == Outcome::BedRoom ||
                        (c.outcome == Outcome::Menu && c.screen != CatScreen::LivingRoom);
    // Rooms restart their tune when the TV is off; the map clears its flag instead.
    const bool tune = std::find(calls.begin(), calls.end(), "music play bathroom_bg.mp3 loop=1") != calls.end();
    // From the bathroom to the kitchen the tune is expected and the flag stays true; from the map
    // to the kitchen there is no tune and the flag goes false.
    EXPECT_EQ(tune, leaves && room);
    // The menu clears the flag itself when it opens.
    EXPECT_EQ(InLevelScreen, !(leaves && !room) && c.outcome != Outcome::Menu);

    switch (c.outcome) {
        case Outcome::Nothing:
        case Outcome::Hidden:
            EXPECT_EQ(after, before);
            EXPECT_EQ(cat.hintBubble->getScale(), c.outcome == Outcome::Hidden ? 0.0f : 1.0f);
            EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey)) << "it comes again";
            break;
        case Outcome::BathRoom: EXPECT_NE(findFirst<BathRoom>(after), nullptr); break;
        case Outcome::Kitchen: EXPECT_NE(findFirst<KitchenRoom>(after), nullptr); break;
        case Outcome::BedRoom: EXPECT_NE(findFirst<BedRoomView>(after), nullptr); break;
        case Outcome::Menu:
            EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
            EXPECT_NE(findFirst<MiniGameLavelScreen>(after), nullptr);
            if (c.screen == CatScreen::LivingRoom) {
                EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
            }
            break;
        case Outcome::Reception: {
            EXPECT_EQ(after, before);
            Node* reception = screen->getChildByTag(5000);
            // Asserted rather than expected, because the next line reads through the pointer.
            ASSERT_NE(reception, nullptr);
            EXPECT_EQ(reception->getLocalZOrder(), 5000);
            // The map's reception leaves the cat's voice as it was.
            EXPECT_EQ(PlayExpressionSound, room);
            break;
        }
    }
}

// A room that serves the need itself just hides the bubble, as the bathroom does for 1, the
// kitchen for 2 and the bedroom for 4. The map serves none of them, so there each hint from 1 to 5
// opens something.
INSTANTIATE_TEST_SUITE_P(
    AllScreens, BubbleTaps,
    ::testing::Values(TapCase{CatScreen::BathRoom, 1, Outcome::Hidden}, TapCase{CatScreen::BathRoom, 2, Outcome::Kitchen},
                      TapCase{CatScreen::BathRoom, 3, Outcome::Menu}, TapCase{CatScreen::BathRoom, 4, Outcome::BedRoom},
                      TapCase{CatScreen::BathRoom, 5, Outcome::Reception},
                      TapCase{CatScreen::BedRoom, 1, Outcome::BathRoom}, TapCase{CatScreen::BedRoom, 4, Outcome::Hidden},
                      TapCase{CatScreen::Kitchen, 2, Outcome::Hidden}, TapCase{CatScreen::Kitchen, 4, Outcome::BedRoom},
                      TapCase{CatScreen::LivingRoom, 3, Outcome::Menu},
                      TapCase{CatScreen::LivingRoom, 5, Outcome::Reception},
                      TapCase{CatScreen::LivingRoom, 0, Outcome::Nothing},
                      TapCase{CatScreen::TownMap, 1, Outcome::BathRoom}, TapCase{CatScreen::TownMap, 2, Outcome::Kitchen},
                      TapCase{CatScreen::TownMap, 3, Outcome::Menu}, TapCase{CatScreen::TownMap, 4, Outcome::BedRoom},
                      TapCase{CatScreen::TownMap, 5, Outcome::Reception}));

TEST_F(CatBubble, WithTheTvOnTheDanceGoesOnAndWithoutAReceptionNothingOpens) {
    // A value other than 0 and 10, so the TV counts as on.
    CountTv = 4;
    popUpNumber = 2;
    needFor(2);
    CatActor& cat = make(CatScreen::BedRoom);
    cat.hintBubble->setPosition(600, 400);
    cat.hintBubble->setScale(1);
    EXPECT_TRUE(cat.HintTapped(Vec2(610, 410)));
    // Looks for the word in every recorded call, so stopping or pausing the music would fail here
    // as well as playing it.
    for (const std::string& call : sounds()) EXPECT_EQ(call.find("music"), std::string::npos) << call;

    freshScreen();
    // A reception that cannot be built.
    CatActor::setReceptionFactory([] { return static_cast<Node*>(nullptr); });
    popUpNumber = 5;
    PlayExpressionSound = false;
    CatActor::setReceptionFactory([] { return static_cast<Node*>(nullptr); });
    CatActor& other = make(CatScreen::Kitchen);
    other.hintBubble->setPosition(600, 400);
    other.hintBubble->setScale(1);
    EXPECT_TRUE(other.HintTapped(Vec2(610, 410)));
    EXPECT_EQ(screen->getChildByTag(5000), nullptr);
    // The flag mutes the cat's voice while an overlay is open, so it must stay false when none
    // could be opened.
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_TRUE(logged("no hospital reception"));
}

}  // namespace
