// The reception hall and its patient: the entry, the input lock, the door
// sounds, scrolling by the arrows and near the edges, watering, the floor
// walk, carrying and dropping the cat on the doors, and what an unknown
// ailment or missing files leave of it.
#include "HospitalFixture.h"

using namespace eng;
using namespace hospital_testing;

namespace {

using Reception = HospitalFixture;

// The globals have to be set before the reception opens, because it takes the cat's look from
// them: TopNo 3 shows cloth/dress_3 and hides dress_1, PupilsNo 2 shows pupil 2 and hides pupil 1.
// The two flags start as true so that the checks after opening prove they were cleared.
TEST_F(Reception, TheCatWalksInLookingAsItsAilmentAndLookSay) {
    giveAilment(4);
    TopNo = 3;
    PupilsNo = 2;
    PlayExpressionSoundHospital = true;  // left over from an earlier reception
    IsTreatMentDone = true;
    HospitalRecepScreen* r = openReception();
    EXPECT_FALSE(IsTreatMentDone);
    EXPECT_FALSE(PlayExpressionSoundHospital);
    EXPECT_EQ(loaded, std::vector<std::string>{"cat_slot_hospital_room.json"});

    SkeletonAnimation* cat = r->cat();
    EXPECT_EQ(r->hall()->getContentSize(), Size(5120, 768));
    EXPECT_EQ(cat->getParent(), r->hall());
    EXPECT_EQ(cat->getPosition(), Vec2(231, 148));
    // A negative order draws the cat behind its parent, the hall; it rises to 1000 halfway through
    // the 2.6 s entry.
    EXPECT_EQ(cat->getLocalZOrder(), -1);
    EXPECT_EQ(cat->getTag(), 1);
    for (const std::string& slot : InjuryKind::allAilmentSlots()) {
        const bool fever = slot.find("fever") != std::string::npos;
        EXPECT_EQ(slotAlpha(cat, slot), fever ? 1.0f : 0.0f) << slot;
    }
    for (const std::string& slot : InjuryKind::allBandageSlots()) EXPECT_EQ(slotAlpha(cat, slot), 0.0f) << slot;
    EXPECT_EQ(slotAlpha(cat, "other/body_dirt"), 0.0f);
    EXPECT_EQ(slotAlpha(cat, "cloth/dress_3"), 1.0f);
    EXPECT_EQ(slotAlpha(cat, "cloth/dress_1"), 0.0f);
    EXPECT_EQ(slotAlpha(cat, "cat/c_pupil_2_r"), 1.0f);
    EXPECT_EQ(slotAlpha(cat, "cat/c_pupil_1_r"), 0.0f);
    EXPECT_EQ(r->hintBubble()->getParent(), cat);
    EXPECT_EQ(r->hintBubble()->getFileName(), "hr_hint_4.png");
    EXPECT_EQ(r->hintBubble()->getPosition(), Vec2(120, 300));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(r->door(k)->getPosition(), Vec2(InjuryKind::of(k)->doorX, 285)) << k;

    // In front of the entrance doors after 1.3 s, on the floor after 2.6 s.
    step(frames(1.3f) + 1);
    EXPECT_EQ(cat->getLocalZOrder(), 1000);
    step(frames(1.3f) + 1);
    EXPECT_EQ(cat->getPosition(), Vec2(430, 48));
    EXPECT_EQ(r->idleList(), (std::vector<std::string>{"injury1", "injury2", "injury3", "injury4", "injury5",
                                                        "injury_still"}));
    EXPECT_NE(cat->getCurrent(0), nullptr) << "the idle step picks";
}

// The first touch starts at 1.9 s, inside the lock, and a move after it must not take the jug
// either. The second starts at frame 128 (114 + 1 + 1 + 12), past the 120 frames the lock lasts.
TEST_F(Reception, NothingReactsForTwoSecondsAndTheDoorsCloseAudiblyAfterEight) {
    giveAilment(2);
    HospitalRecepScreen* r = openReception();
    const uint64_t opened = Director::getInstance()->getTotalFrames();
    const Vec2 jug = r->hall()->convertToWorldSpace(r->jug()->getPosition());
    step(frames(1.9f));
    touchDown(jug.x, jug.y);
    step(1);
    EXPECT_EQ(r->jug()->getPosition(), Vec2(920.823f, 115.443f));
    touchMove(jug.x - 50, jug.y);
    step(1);
    EXPECT_EQ(r->jug()->getPositionX(), 920.823f) << "the jug was not taken";
    touchUp(jug.x - 50, jug.y);
    step(frames(0.2f));

    touchDown(jug.x, jug.y);
    step(1);
    touchMove(jug.x - 50, jug.y);
    step(1);
    EXPECT_NEAR(r->jug()->getPositionX(), 870.823f, 0.01f);
    touchUp(jug.x - 50, jug.y);
    step(1);

    // The close sound comes once, at 8 s (frame 480 of the reception) ...
    stepUntil([&] { return timesPlayed("sliding_door_close.mp3") > 0; });
    // 480 is 8 s at 60 frames a second, counted from the frame in which the reception opened and
    // not from the end of the touches above.
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - opened, 480u);
    step(600);
    EXPECT_EQ(timesPlayed("sliding_door_close.mp3"), 1);

    // ... unless a treatment opens before then.
    r->removeFromParent();
    HospitalRecepScreen* again = openSettled();
    tapBubble(again);
    ASSERT_NE(treatment(again), nullptr);
    // 600 frames reach past the 480 at which the sound would be due, so an unchanged count means
    // it was dropped and is not just late.
    step(600);
    EXPECT_EQ(timesPlayed("sliding_door_close.mp3"), 1);
}

TEST_F(Reception, ArrowsScrollTheHallUpToItsLimits) {
    giveAilment(1);
    HospitalRecepScreen* r = openSettled();
    Sprite* right = r->arrow(false);
    EXPECT_EQ(right->getPositionY(), 248);
    EXPECT_EQ(right->getPositionX(), 952.461f + 88);

    const Vec2 at = onScreen(right);
    touchDown(at.x, at.y);
    step(2);
    EXPECT_EQ(r->hall()->getPositionX(), -24.0f) << "one step a frame from the frame after the press";
    // Held past the limit: up to one step beyond it, dimming never sticks.
    step(60);
    // Steps are 24 wide and do not divide 1024: 42 of them give -1008 and the 43rd -1032. The
    // range allows for that overshoot, which is corrected to -1024 after the release.
    EXPECT_GE(r->hall()->getPositionX(), -1024.0f - 24);
    EXPECT_LT(r->hall()->getPositionX(), -1024.0f + 1);
    touchUp(at.x, at.y);
    step(2);
    EXPECT_EQ(r->hall()->getPositionX(), -1024.0f) << "the idle step's clamp";
    EXPECT_EQ(right->getOpacity(), 255);

    // A dimmed arrow neither scrolls nor can be pressed.
    right->setOpacity(150);
    // Taken out so that RandomAnimation has no part in what the arrow and the hall do next. The
    // hall then goes to 0, where 1024 is still left to scroll, so standing still is owed to the
    // dimmed arrow and not to the limit.
    r->unschedule(schedule_selector(HospitalRecepScreen::RandomAnimation));
    r->hall()->setPositionX(0);
    touchDown(at.x, at.y);
    step(3);
    touchUp(at.x, at.y);
    step(1);
    EXPECT_EQ(r->hall()->getPositionX(), 0.0f);
}

TEST_F(Reception, CarryingTheCatNearAnEdgeScrollsTheHallFifteenAFrame) {
    giveAilment(1);
    HospitalRecepScreen* r = openSettled();
    const Vec2 grab = r->hall()->convertToWorldSpace(r->cat()->getPosition() + Vec2(0, 150));
    touchDown(grab.x, grab.y);
    step(1);
    ASSERT_TRUE(r->isDragging());
    // The cat's position at (100, 250) on the screen: its sensor rect reaches x 10, y 384.
    touchMove(100, 400);
    step(1);
    // Read one frame after the move, so the three frames that follow are all scrolling ones: 3 x
    // 15 = 45, positive because near the left edge the hall moves to the right.
    const float before = r->hall()->getPositionX();
    step(3);
    EXPECT_EQ(r->hall()->getPositionX(), before + 45);
    EXPECT_EQ(r->idleList(), std::vector<std::string>{"cat_pick"});
    touchUp(100, 400);
    step(frames(0.5f) + 1);
    EXPECT_EQ(r->cat()->getPositionY(), 48) << "settled on the floor";
}

TEST_F(Reception, WateringGrowsEachPlantAtFiftyAndAHundredMoves) {
    giveAilment(1);
    UserDefault::getInstance().setBoolForKey("IsCatSleeping", true);
    HospitalRecepScreen* r = openSettled();
    step(60);
    EXPECT_EQ(timesPlayed("injury1.mp3") + timesPlayed("injury5.mp3") + timesPlayed("injury_still.mp3"), 0)
        << "a sleeping cat says nothing by itself";

    auto hall = [&](const Vec2& p) { return r->hall()->convertToWorldSpace(p); };
    const Vec2 jug = hall(r->jug()->getPosition());
    const Vec2 overRight = hall(r->wateringArea(false)->getPosition());
    const Vec2 overLeft = hall(r->wateringArea(true)->getPosition());
    touchDown(jug.x, jug.y);
    step(1);
    for (int i = 1; i <= 100; ++i) {
        // Swinging one unit sideways makes each move a real change of place while staying over the
        // same area; one frame follows each move, and each counts as one pour.
        const Vec2 p = overRight + Vec2(float(i % 2), 0);
        touchMove(p.x, p.y);
        step(1);
        if (i == 49) {
            EXPECT_EQ(r->plant(false)->getFileName(), "hr_r_plant_1.png");
            EXPECT_EQ(r->jug()->getRotation(), -30);
            EXPECT_TRUE(r->water()->isVisible());
        }
        if (i == 50) {
            EXPECT_EQ(r->plant(false)->getFileName(), "hr_r_plant_2.png");
            EXPECT_EQ(timesPlayed("pot (1).mp3"), 1);
        }
    }
    EXPECT_EQ(r->plant(false)->getFileName(), "hr_r_plant_3.png");
    EXPECT_EQ(timesPlayed("pot (2).mp3"), 1);
    EXPECT_EQ(r->pourCount(false), 100);
    int reactions = 0;
    // The reaction may be any of 15 clips, so the test adds them all up and expects one for each
    // of the two growths.
    for (int n = 1; n <= 15; ++n) reactions += timesPlayed("exited" + std::to_string(n) + ".mp3");
    EXPECT_EQ(reactions, 2) << "the reaction sounds even while the cat sleeps";
    // 100 moves take 100 frames, about 1.67 s, so the sound starts with the pouring and once more
    // after 1.43 s; a third would need 2.86 s.
    EXPECT_EQ(timesPlayed("jug_sound.mp3"), 2) << "once per 1.43 s of pouring";

    // Elsewhere the pouring stops; the other plant has its own count.
    touchMove(512, 600);
    step(1);
    EXPECT_EQ(r->jug()->getRotation(), 0);
    EXPECT_FALSE(r->water()->isVisible());
    touchMove(overLeft.x, overLeft.y);
    step(1);
    EXPECT_EQ(r->pourCount(true), 1);
    EXPECT_EQ(r->plant(true)->getFileName(), "hr_r_plant_1.png");
    touchUp(overLeft.x, overLeft.y);
    step(frames(0.5f) + 1);
    // Let go, the jug keeps its x and drops back to its standing height. The finger's point is
    // turned into hall space because the jug's position is given there.
    EXPECT_EQ(r->jug()->getPosition(), Vec2(r->hall()->convertToNodeSpace(overLeft).x, 115.443f));
}

TEST_F(Reception, AFloorTapWalksTheCatThreeAFrameAndAHighTapTurnsIt) {
    giveAilment(1);
    HospitalRecepScreen* r = openSettled();
    SkeletonAnimation* cat = r->cat();
    tap(250, 100);
    EXPECT_TRUE(r->isWalking());
    EXPECT_EQ(r->idleList(), std::vector<std::string>{"run_bored_ani"});
    EXPECT_EQ(cat->getScaleX(), -1);
    const int took = stepUntil([&] { return !r->isWalking(); });
    EXPECT_NEAR(cat->getPositionX(), 250, 8);
    // From 430 to 250 is 180, which at 3 a frame takes 60 frames; the slack in place and time
    // leaves room for where the last step ends.
    EXPECT_NEAR(took, (430 - 250) / 3, 3);
    EXPECT_EQ(r->idleList().size(), 6u);

    tap(900, 600);
    EXPECT_EQ(cat->getScaleX(), 1) << "above the floor it only turns";
    EXPECT_FALSE(r->isWalking());
}

struct DropCase {
    const char* name;
    int ailment;
    int door;
    bool cured;
    bool opens;
};

class Drops : public HospitalFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, OnlyItsOwnDoorTakesAnUncuredCat) {
    const DropCase& c = GetParam();
    giveAilment(c.ailment);
    HospitalRecepScreen* r = openSettled();
    r->unschedule(schedule_selector(HospitalRecepScreen::CheckOpacity));  // no discharge walk in the way
    // Set only now, because opening the reception resets this flag to false; set earlier, the
    // cured case would run as an uncured one.
    IsTreatMentDone = c.cured;
    // The door in view, the cat let go over it.
    r->hall()->setPositionX(InjuryKind::of(c.door)->hallX);
    step(1);
    carryCatTo(r, r->door(c.door)->getPosition() + Vec2(0, -100));
    if (c.opens) {
        ASSERT_NE(treatment(r), nullptr);
        EXPECT_EQ(r->cat()->getPosition(), Vec2(InjuryKind::of(c.door)->doorX, 48));
        EXPECT_EQ(timesPlayed("btn.mp3"), 0) << "a drop opens without the click";
        EXPECT_TRUE(PlayExpressionSoundHospital);
    } else {
        EXPECT_EQ(treatment(r), nullptr);
        // Refused, the cat falls to the floor within half a second and stays below the door it was
        // let go at, instead of returning to where it was picked up.
        step(frames(0.5f) + 1);
        EXPECT_EQ(r->cat()->getPositionY(), 48);
        EXPECT_NEAR(r->cat()->getPositionX(), r->door(c.door)->getPositionX(), 1);
    }
}

// A treatment opens only where ailment equals door and cured is false; the two refusals each break
// just one of these conditions.
INSTANTIATE_TEST_SUITE_P(Doors, Drops,
                         ::testing::Values(DropCase{"TeethOnItsDoor", 1, 1, false, true},
                                           DropCase{"FeverOnItsDoor", 4, 4, false, true},
                                           DropCase{"TailOnTheXrayDoor", 2, 3, false, false},
                                           DropCase{"CuredOnItsDoor", 3, 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 7 lies outside the kinds 1 to 4, so it matches no door and no treatment, though the bubble's
// file name still carries it. Flushes are counted from after the opening, so that check covers the
// tap and the four drops.
TEST_F(Reception, AnUnknownAilmentOpensNothingAndWritesNothing) {
    whichInjary = 7;  // a closed doctor visit over a pending ailment leaves 0; any number behaves alike
    popUpNumber = 5;
    HospitalRecepScreen* r = openSettled();
    for (const std::string& slot : InjuryKind::allAilmentSlots()) EXPECT_EQ(slotAlpha(r->cat(), slot), 0.0f) << slot;
    EXPECT_EQ(r->hintBubble()->getFileName(), "hr_hint_7.png");
    const int flushes = UserDefault::getInstance().getFlushCount();

    tapBubble(r);
    EXPECT_EQ(treatment(r), nullptr);
    EXPECT_TRUE(PlayExpressionSoundHospital) << "the cat falls silent all the same";
    EXPECT_EQ(timesPlayed("btn.mp3"), 1);
    step(600);
    // The tap on the bubble is enough to keep the closing sound away, even though no treatment
    // opened: 600 frames are well past the 480.
    EXPECT_EQ(timesPlayed("sliding_door_close.mp3"), 0);
    for (int k = 1; k <= 4; ++k) {
        r->hall()->setPositionX(InjuryKind::of(k)->hallX);
        carryCatTo(r, r->door(k)->getPosition() + Vec2(0, -100));
        EXPECT_EQ(treatment(r), nullptr) << k;
        step(frames(0.5f) + 1);
    }
    EXPECT_EQ(UserDefault::getInstance().getFlushCount(), flushes);
}

TEST_F(Reception, MissingFilesGiveAPlaceholderCatThatStillLeavesOnTime) {
    CatActor::setSkeletonLoader(nullptr);
    giveAilment(3);
    HospitalRecepScreen* r = openSettled();
    r->retain();
    EXPECT_TRUE(logged("cat_slot_hospital_room.json"));
    // The table's size: the bubble stands at the top right of a 240 x 300 box.
    EXPECT_EQ(r->cat()->getBoundingBox().size, Size(240, 300));
    tapBubble(r);
    ASSERT_NE(treatment(r), nullptr);
    // Taken straight from its parent, without the layer's own home button, so the reception's way
    // out is tested apart from the treatment's.
    treatment(r)->removeFromParent();
    tapVisible(r->homeButton());
    EXPECT_NEAR(stepUntil([&] { return r->getParent() == nullptr; }), frames(kByeBye), 2);
    r->release();
}

}  // namespace
