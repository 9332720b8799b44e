// Walking (the rooms move the cat, the map turns the world under it),
// picking up, dragging with the zones' poses, dropping, and the tap reaction
// with each screen's slap and angry draws.
#include <gtest/gtest.h>

#include <cmath>

#include "CatFixture.h"
#include "engine/actions/DelayTime.h"

using namespace eng;
using namespace cat_testing;

namespace {

// Drives the cat through floor taps, picks, drags and drops, advancing frames with step and
// reading back position, tag, animation track and timers. A floor tap only sets the target; the
// walk itself runs in a per-frame update registered on the screen, which walkStepOn looks up. A
// touch goes through TryPick, optionally DragTo, then EndPick and DropOnFloor, and whether DragTo
// was called decides if the drop ends in a tap reaction. Hooks stand for the room around the cat,
// and queued random numbers make the slap and angry draws predictable.
class CatWalk : public CatFixture {
protected:
    // Needs that keep the hint through the frame refresh.
    void holdHint(int hint) {
        // Hints 2, 3 and 4 each lower one need to 10, in argument order; for hints 0, 1 and 5 all
        // four stay at 50. Setting popUpNumber alone would not last, as the refresh works the hint
        // out again from the needs.
        popUpNumber = hint;
        setNeeds(50, hint == 2 ? 10 : 50, hint == 3 ? 10 : 50, hint == 4 ? 10 : 50);
    }
    bool walkStepOn() const { return Director::getInstance()->getScheduler()->isUpdateScheduled(screen); }
};

TEST_F(CatWalk, ARoomCatWalksThreePointsAFrameAndArrivesWithinEightPoints) {
    struct Case {
        float from, tapX;
        int steps;     // frames that move the cat; the next one arrives
        float stopsAt;
        float facing;
    };
    // From 500 to 800, 97 frames reach 791, still 9 short, so a 98th step goes to 794; 6 short
    // counts as arrived and the cat stays there without snapping to the target. From 200 the
    // target is clamped to 880, and 224 steps of 3 end at 872, exactly 8 short. A tap 5 points
    // away moves nothing.
    const Case cases[] = {
        {500, 800, 98, 794, 1},   // the first walk frame already steps
        {500, 300, 64, 308, -1},  // exactly 8 short is close enough
        {500, 50, 119, 143, -1},      // taps left of 135 go to 135
        {200, 1000.7f, 224, 872, 1},  // right of 880 to 880
        {500, 505, 0, 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapX);
        freshScreen();
        CatActor& cat = make(CatScreen::Kitchen);
        cat.cat->setPositionX(c.from);
        cat.FloorTap(Vec2(c.tapX, 100));
        EXPECT_FALSE(screen->isScheduled(CatActor::kHintKey)) << "the bubble hides for the walk";
        step(c.steps);
        EXPECT_FLOAT_EQ(cat.cat->getPositionX(), c.stopsAt);
        // The flag is raised by the first frame that moves the cat, not by the tap, so it stays
        // false in the row without steps.
        EXPECT_EQ(cat.isWalking, c.steps > 0);
        step(1);
        EXPECT_FALSE(cat.isWalking);
        EXPECT_FALSE(walkStepOn());
        EXPECT_FLOAT_EQ(cat.cat->getPositionX(), c.stopsAt);
        // Facing is checked only when the cat has moved, as the short tap is not expected to turn
        // it.
        if (c.steps > 0) {
            EXPECT_EQ(cat.cat->getScaleX(), c.facing);
        }
        EXPECT_EQ(cat.idleList.size(), 52u) << "idle again";
        EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey));
    }
}

TEST_F(CatWalk, ATapDuringAWalkOnlyMovesTheTarget) {
    holdHint(3);
    CatActor& cat = make(CatScreen::LivingRoom);
    cat.cat->setPositionX(400);
    cat.FloorTap(Vec2(700, 60));
    // Ten frames of 3 points bring the cat from 400 to 430, so the single step after the new tap
    // must give 427.
    step(10);
    EXPECT_EQ(cat.idleList, std::vector<std::string>{"run_bored_ani"});
    // With hint 0 a new walk here would use run_normal_ani. The list staying on run_bored_ani
    // shows that a second tap does not start the walk afresh.
    holdHint(0);
    cat.FloorTap(Vec2(200, 60));
    EXPECT_EQ(cat.walkTargetX, 200);
    step(1);
    EXPECT_FLOAT_EQ(cat.cat->getPositionX(), 427);
    EXPECT_EQ(cat.cat->getScaleX(), -1);
    EXPECT_EQ(cat.idleList, std::vector<std::string>{"run_bored_ani"}) << "the walk chosen at the start remains";
}

TEST_F(CatWalk, TheWalkAnimationFollowsTheHintOnEachScreen) {
    struct Case {
        CatScreen screen;
        const char* byHint[6];
    };
    const char* n = "run_normal_ani";
    const char* b = "run_bored_ani";
    const char* t = "run_toilet_hungry_ani";
    // The columns are hints 0 to 5. The rows differ in which hints change the gait: the bedroom
    // reacts to 4 only, the living room to 3 and 5, the other three to 1 and 3.
    const Case cases[] = {
        {CatScreen::BathRoom, {n, t, n, b, n, n}}, {CatScreen::BedRoom, {n, n, n, n, b, n}},
        {CatScreen::Kitchen, {n, t, n, b, n, n}},  {CatScreen::LivingRoom, {n, n, n, b, n, b}},
        {CatScreen::TownMap, {n, t, n, b, n, n}},
    };
    for (const Case& c : cases) {
        for (int hint = 0; hint <= 5; ++hint) {
            SCOPED_TRACE(std::string(screenName(c.screen)) + " hint " + std::to_string(hint));
            freshScreen();
            holdHint(hint);
            CatActor& cat = make(c.screen);
            // The tap is relative to the cat because the start place differs by screen, and 200
            // points is well beyond the 8 that would count as already there.
            cat.FloorTap(Vec2(cat.cat->getPositionX() + 200, 60));
            step(1);
            EXPECT_EQ(cat.idleList, std::vector<std::string>{c.byHint[hint]});
            // Queued in the walk's first frame (on the map behind the list's first name, the same one).
            EXPECT_EQ(track(), std::vector<std::string>(c.screen == CatScreen::TownMap ? 2 : 1, c.byHint[hint]));
        }
    }
}

TEST_F(CatWalk, OnTheMapTheWorldTurnsUnderTheCatWhichKeepsItsPlace) {
    float rotation = 0;  // as the map's layers keep it
    int turns = 0, stops = 0;
    CatHooks hooks;
    // Adds up in float as the layers do, hence the small tolerance in the comparisons below.
    hooks.turnWorld = [&](double d) {
        rotation = static_cast<float>(double(rotation) + d);
        ++turns;
    };
    hooks.stopWorld = [&] { ++stops; };
    CatActor& cat = make(CatScreen::TownMap, hooks);
    EXPECT_EQ(cat.walkPosition, Vec2(500, 48)) << "the first walk starts from the cat";

    // The whole screen is ground; the target is not clamped.
    cat.FloorTap(Vec2(800, 600));
    // The walk is the same as in a room, but walkPosition travels from 500 to 794 in place of the
    // cat node. Each step to the right turns the world by -0.09, so 98 steps give -8.82.
    step(98);
    EXPECT_EQ(turns, 98);
    EXPECT_TRUE(cat.isWalking);
    EXPECT_FLOAT_EQ(cat.walkPosition.x, 794);
    step(1);
    EXPECT_FALSE(cat.isWalking);
    EXPECT_EQ(turns, 98);
    // Arrival stops the world once and adds no further turn.
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(rotation, -8.82f, 1e-4);
    EXPECT_EQ(cat.cat->getPosition(), Vec2(500, 48));
    EXPECT_EQ(cat.cat->getScaleX(), 1);
    EXPECT_EQ(cat.walkPosition, Vec2(500, 48)) << "the next walk starts from the cat's real x";

    // To the left: a positive turn; within 8 points: arrives at once.
    cat.FloorTap(Vec2(350, 300));
    step(1);
    // One step to the left gives the 0.09 back: -8.82 becomes -8.73.
    EXPECT_NEAR(rotation, -8.73f, 1e-4);
    EXPECT_EQ(cat.cat->getScaleX(), -1);
    stepUntil([&] { return !cat.isWalking; });
    turns = 0;
    cat.walkPosition = cat.cat->getPosition();
    // This target lies beyond the rooms' right limit of 880 and is kept as it is. The next tap
    // replaces it before any frame has run, so only the 5 points to 505 count and the world does
    // not turn.
    cat.FloorTap(Vec2(1005, 300));
    EXPECT_EQ(cat.walkTargetX, 1005);
    cat.FloorTap(Vec2(505, 300));
    step(1);
    EXPECT_EQ(turns, 0);
    EXPECT_FALSE(cat.isWalking);
    EXPECT_EQ(cat.idleList.size(), 48u);
}

TEST_F(CatWalk, FloorTapsLandACatOffTheFloorLineTurnItOrAreIgnored) {
    bool onSofa = false;
    CatHooks hooks;
    hooks.onSofa = [&] { return onSofa; };
    CatActor& bath = make(CatScreen::BathRoom);
    // Off the floor line a tap does not start a walk: the cat is put straight at the tapped x with
    // y 48 and z 51, and the bubble is armed again.
    bath.cat->setPosition(825, 171);  // in the tub
    bath.FloorTap(Vec2(300.5f, 90));
    EXPECT_EQ(bath.cat->getPosition(), Vec2(300.5f, 48));
    EXPECT_EQ(bath.cat->getLocalZOrder(), 51);
    EXPECT_FALSE(bath.isWalking);
    EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey));
    EXPECT_FALSE(walkStepOn());

    // Above the floor band the cat only looks.
    bath.FloorTap(Vec2(100, 400));
    EXPECT_EQ(bath.cat->getScaleX(), -1);
    bath.FloorTap(Vec2(700, 141));
    EXPECT_EQ(bath.cat->getScaleX(), 1);
    EXPECT_FALSE(walkStepOn());

    // A held or busy cat ignores the floor.
    bath.cat->setTag(CatActor::kHeldTag);
    bath.FloorTap(Vec2(800, 60));
    EXPECT_FALSE(walkStepOn());
    bath.cat->setTag(CatActor::kFreeTag);
    // The tag is free again here, so it is the running action alone that makes the bathroom ignore
    // the tap.
    bath.cat->runAction(DelayTime::create(1));
    bath.FloorTap(Vec2(800, 60));
    EXPECT_FALSE(walkStepOn());

    freshScreen();
    CatActor& living = make(CatScreen::LivingRoom, hooks);
    // The hook reads the variable at each call, so flipping it changes the state of a cat already
    // built. On the sofa even the look is suppressed: the tap at 100 would otherwise turn the cat
    // to -1.
    onSofa = true;
    living.FloorTap(Vec2(800, 60));
    living.FloorTap(Vec2(100, 400));
    EXPECT_FALSE(walkStepOn());
    EXPECT_EQ(living.cat->getScaleX(), 1);
    onSofa = false;
    living.cat->runAction(DelayTime::create(1));  // the living room does not mind
    living.FloorTap(Vec2(800, 60));
    EXPECT_TRUE(walkStepOn());
}

TEST_F(CatWalk, PickingUpStopsTheWalkAndMarksTheCatByItsScreensRule) {
    for (CatScreen s : kAllScreens) {
        SCOPED_TRACE(screenName(s));
        freshScreen();
        CatActor& cat = make(s);
        const Vec2 at = cat.cat->getPosition();
        // 300 points take far more than the five frames below, so the cat is still walking when it
        // is picked up.
        cat.FloorTap(Vec2(at.x + 300, 60));
        step(5);
        ASSERT_TRUE(cat.isWalking);
        EXPECT_FALSE(cat.TryPick(at + Vec2(150, 100))) << "beside the cat";
        // Taken from the present position, as a room cat has moved 15 points by now while the
        // map's cat has not. The grab offset is cat minus touch, hence (-20, -100).
        const Vec2 touch = cat.cat->getPosition() + Vec2(20, 100);
        EXPECT_TRUE(cat.TryPick(touch));
        EXPECT_FALSE(cat.isWalking);
        EXPECT_FALSE(walkStepOn());
        EXPECT_EQ(cat.catGrabOffset, Vec2(-20, -100));
        EXPECT_TRUE(cat.IsPicked());
        // Two ways of marking a held cat: the tag on three screens, isCatTouched on the bedroom
        // and the living room. IsPicked has to answer for both, so callers should not test the tag
        // alone.
        const bool tagged = s == CatScreen::BathRoom || s == CatScreen::Kitchen || s == CatScreen::TownMap;
        EXPECT_EQ(cat.cat->getTag(), tagged ? CatActor::kHeldTag : Node::INVALID_TAG);
        EXPECT_EQ(cat.isCatTouched, !tagged);
        // Tagged screens restart the idle at once; the others keep the walk's list.
        EXPECT_EQ(track().empty(), tagged);
        EXPECT_EQ(cat.idleList.size() > 1, tagged);
    }
}

TEST_F(CatWalk, DraggingFollowsTheFingerAtTheScreensZAndPosesByZone) {
    struct Case {
        CatScreen screen;
        int hint;
        Vec2 to;  // touch point; the cat is grabbed at its feet
        int z;
        const char* pose;
    };
    // Both the place and the hint choose the pose. In the bathroom (700, 300) gives
    // toilet_cat_pick2 with hint 2 but the plain pose with hint 1, and at a height of 214 the
    // plain pose even with hint 2. The height counts by room: at (400, 275) the living room
    // already shows the sofa pose, while the bedroom shows its own only in the row at 282.
    const Case cases[] = {
        {CatScreen::BathRoom, 1, {200, 300}, 51, "toilet_cat_pick1"},
        {CatScreen::BathRoom, 2, {200, 300}, 51, "cat_pick"},
        {CatScreen::BathRoom, 2, {700, 300}, 51, "toilet_cat_pick2"},
        {CatScreen::BathRoom, 1, {700, 300}, 51, "cat_pick"},
        {CatScreen::BathRoom, 2, {700, 214}, 51, "cat_pick"},
        {CatScreen::BedRoom, 0, {400, 282}, 6, "sleep_cat_pick"},
        {CatScreen::BedRoom, 0, {400, 275}, 6, "cat_pick"},
        {CatScreen::BedRoom, 0, {600, 300}, 6, "cat_pick"},
        {CatScreen::LivingRoom, 0, {400, 275}, 10, "sofa_cat_pick"},
        {CatScreen::LivingRoom, 0, {351, 260}, 10, "cat_pick"},
        {CatScreen::Kitchen, 2, {400, 400}, 51, "cat_pick"},
        {CatScreen::TownMap, 0, {400, 400}, 51, "cat_pick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenName(c.screen)) + " " + c.pose);
        freshScreen();
        holdHint(c.hint);
        CatActor& cat = make(c.screen);
        // Touching 1 point above the feet makes the offset (0, -1), so the cat ends 1 point below
        // the finger.
        ASSERT_TRUE(cat.TryPick(cat.cat->getPosition() + Vec2(0, 1)));
        step(1);
        // A long action serves as a marker: whether it is still running after the drag tells if
        // the new pose stopped the cat's actions.
        cat.cat->runAction(DelayTime::create(5));
        cat.DragTo(c.to);
        // Only the bathroom stops the cat's actions for a new pose.
        EXPECT_EQ(cat.cat->getNumberOfRunningActions(), c.screen == CatScreen::BathRoom ? 0u : 1u);
        EXPECT_TRUE(cat.isCatDragged);
        EXPECT_EQ(cat.cat->getPosition(), c.to - Vec2(0, 1));
        EXPECT_EQ(cat.cat->getLocalZOrder(), c.z);
        EXPECT_EQ(cat.idleList, std::vector<std::string>{c.pose});
        EXPECT_FALSE(screen->isScheduled(CatActor::kHintKey));
        step(1);
        EXPECT_EQ(current(), c.pose);
        // The same pose again is left running; the bedroom and the living
        // room hide the bubble at every move all the same.
        cat.ArmHint();
        cat.DragTo(c.to + Vec2(1, 0));
        EXPECT_EQ(current(), c.pose);
        const bool everyMove = c.screen == CatScreen::BedRoom || c.screen == CatScreen::LivingRoom;
        EXPECT_EQ(screen->isScheduled(CatActor::kHintKey), !everyMove);
    }
}

TEST_F(CatWalk, OnTheMapTheCatFollowsOnlyWhileTheFingerIsBetween135And835) {
    CatActor& cat = make(CatScreen::TownMap);
    // The finger is 52 points above the cat's y of 48, so a touch at 200 puts the cat at 148.
    ASSERT_TRUE(cat.TryPick(Vec2(500, 100)));
    cat.DragTo(Vec2(835, 200));
    EXPECT_EQ(cat.cat->getPosition(), Vec2(835, 148));
    // One point past the bound rejects the whole move, height included. Both 135 and 835
    // themselves are accepted.
    cat.DragTo(Vec2(836, 250));
    EXPECT_EQ(cat.cat->getPosition(), Vec2(835, 148)) << "not pushed to the bound either";
    cat.DragTo(Vec2(100, 250));
    EXPECT_EQ(cat.cat->getPosition(), Vec2(835, 148));
    cat.DragTo(Vec2(135, 250));
    EXPECT_EQ(cat.cat->getPosition(), Vec2(135, 198));
}

TEST_F(CatWalk, ADropLandsOnTheFloorLineInHalfASecondAndBlocksPicksMeanwhile) {
    CatActor& cat = make(CatScreen::BathRoom);
    ASSERT_TRUE(cat.TryPick(Vec2(500, 100)));
    // With the grab offset of -52 the cat hangs at y 400, which leaves a real fall to the floor
    // line at 48.
    cat.DragTo(Vec2(500, 452));
    // EndPick must come before DropOnFloor: it frees the tag, while the drop moves the cat, clears
    // the drag flag and restarts idle and bubble.
    cat.EndPick();
    EXPECT_EQ(cat.cat->getTag(), CatActor::kFreeTag);
    cat.DropOnFloor();
    EXPECT_FALSE(cat.isCatDragged);
    EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey));
    EXPECT_EQ(cat.idleList.size(), 62u);
    // Fifteen frames are in mid-fall and the 16 further ones complete it. The tag is already free
    // by then, so it is the running move that refuses the pick and the floor tap.
    step(15);
    EXPECT_FALSE(cat.TryPick(cat.cat->getPosition() + Vec2(0, 10))) << "still falling";
    cat.FloorTap(Vec2(800, 60));
    EXPECT_FALSE(walkStepOn());
    step(16);
    EXPECT_EQ(cat.cat->getPosition(), Vec2(500, 48));
    EXPECT_EQ(cat.cat->getNumberOfRunningActions(), 0u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that covers slap_hit and the numbered slaps alike.
    EXPECT_EQ(track().front().rfind("slap", 0), std::string::npos) << "a drag plays no tap reaction";
    EXPECT_TRUE(cat.TryPick(Vec2(500, 100)));
}

TEST_F(CatWalk, ATapWithoutAMovePlaysTheSlapAndTheAngryLookAfterTheIdleRestart) {
    struct Case {
        CatScreen screen;
        bool moves;  // the drop's own move runs
    };
    // The kitchen is the only row without a move, which fits its rule of not reacting while an
    // action runs: a drop move started first would suppress the slap.
    for (const Case& c : {Case{CatScreen::BathRoom, true}, Case{CatScreen::BedRoom, true},
                          Case{CatScreen::LivingRoom, true}, Case{CatScreen::TownMap, true},
                          Case{CatScreen::Kitchen, false}}) {
        SCOPED_TRACE(screenName(c.screen));
        freshScreen();
        AudioEngine::getInstance().reset();
        int stops = 0;
        CatHooks hooks;
        hooks.stopWorld = [&] { ++stops; };
        CatActor& cat = make(c.screen, hooks);
        step(1);
        // One value each for the slap and the angry draw; 0 and 0 give slap1 and angry1.
        RandomSource::getInstance().queueArc4(0, 0);
        ASSERT_TRUE(cat.TryPick(cat.cat->getPosition() + Vec2(0, 50)));
        // No DragTo comes before the release, and that is what makes this a tap. The drop
        // therefore plays the reaction and leaves the bubble hidden, where a drop after a drag
        // arms it.
        cat.EndPick();
        cat.DropOnFloor();
        EXPECT_EQ(track(), (std::vector<std::string>{"slap_hit", "slap1", "angry1"}));
        EXPECT_EQ(timesPlayed("slap_hit1.mp3"), 1);
        EXPECT_FALSE(screen->isScheduled(CatActor::kHintKey));
        EXPECT_EQ(cat.idleList.size() > 1, true) << "the idle list is back for after the reaction";
        EXPECT_EQ(cat.cat->getNumberOfRunningActions(), c.moves ? 1u : 0u);
        EXPECT_EQ(stops, c.screen == CatScreen::TownMap ? 1 : 0);
        // When the angry look is current with nothing behind, the idle chain voices it.
        stepUntil([&] { return current() == "angry1"; });
        EXPECT_EQ(effectsPlayed().back(), "angry1.mp3");
        EXPECT_EQ(track().size(), c.screen == CatScreen::TownMap ? 3u : 2u);
    }
}

TEST_F(CatWalk, SlapAndAngryNumbersComeFromEachScreensDraw) {
    struct Case {
        CatScreen screen;
        uint32_t slapDraw, angryDraw;
        const char* slap;
        const char* angry;
    };
    // The rows fit a remainder plus one. The bathroom and the map draw the slap out of 5 (9 gives
    // slap5, 5 gives slap1), the kitchen and the living room out of 4 (7 gives slap4), the bedroom
    // out of 2 (5 gives slap2). The angry look is out of 4 throughout (7 gives angry4), except
    // that in the bedroom a remainder of 2 gives angry6, not angry3.
    const Case cases[] = {
        {CatScreen::BathRoom, 4, 2, "slap5", "angry3"},   {CatScreen::BathRoom, 9, 7, "slap5", "angry4"},
        {CatScreen::BathRoom, 5, 5, "slap1", "angry2"},   {CatScreen::TownMap, 14, 2, "slap5", "angry3"},
        {CatScreen::Kitchen, 7, 1, "slap4", "angry2"},    {CatScreen::Kitchen, 4, 6, "slap1", "angry3"},
        {CatScreen::LivingRoom, 6, 3, "slap3", "angry4"}, {CatScreen::BedRoom, 3, 2, "slap2", "angry6"},
        {CatScreen::BedRoom, 6, 6, "slap1", "angry6"},    {CatScreen::BedRoom, 5, 4, "slap2", "angry1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenName(c.screen)) + " " + c.slap + " " + c.angry);
        freshScreen();
        CatActor& cat = make(c.screen);
        // Queued after make, so that draws during the build cannot use the values up. The slap
        // takes the first, the angry look the second.
        RandomSource::getInstance().queueArc4(c.slapDraw, c.angryDraw);
        cat.TapAnimation();
        EXPECT_EQ(track(), (std::vector<std::string>{"slap_hit", c.slap, c.angry}));
    }
}

TEST_F(CatWalk, TheTapReactionWaitsForTheTubTheBedTheSofaOrTheKitchensActions) {
    struct Case {
        CatScreen screen;
        bool tub, bed, sofa, busy;
        bool reacts;
    };
    // The tub, bed and sofa rows block the reaction through a hook. A running action blocks it in
    // the kitchen only; the bathroom and the living room react all the same.
    const Case cases[] = {
        {CatScreen::BathRoom, true, false, false, false, false},
        {CatScreen::BathRoom, false, false, false, true, true},
        {CatScreen::BedRoom, false, true, false, false, false},
        {CatScreen::LivingRoom, false, false, true, false, false},
        {CatScreen::LivingRoom, false, false, false, true, true},
        {CatScreen::Kitchen, false, false, false, true, false},
        {CatScreen::Kitchen, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(screenName(c.screen));
        freshScreen();
        CatHooks hooks;
        hooks.inTub = [&] { return c.tub; };
        hooks.onBed = [&] { return c.bed; };
        hooks.onSofa = [&] { return c.sofa; };
        CatActor& cat = make(c.screen, hooks);
        if (c.busy) cat.cat->runAction(DelayTime::create(1));
        cat.TapAnimation();
        // A reaction starts with slap_hit at once, so without any frame step the current animation
        // already tells whether it was accepted.
        EXPECT_EQ(current() == "slap_hit", c.reacts);
    }
}

}  // namespace
