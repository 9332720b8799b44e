// The town map's touches: the order of the tests when a touch begins (birds,
// sun, bubble, cat, ground), the day and night switch, and the tap tests when
// it ends (trees, then objects from 4) with their sounds and the dispatch
// 0.7 s later.
#include "TownMapFixture.h"

#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"

#include "core/GameConstants.h"
#include "core/SettingPanal.h"

using namespace eng;
using town_testing::TownMapTest;

namespace {

// At 60 frames a second 42 frames are 0.7 s. The tests add about two frames to this count for the
// tap itself.
constexpr int kDispatchFrames = 42;  // 0.7 s

using Lines = std::vector<std::string>;

// The helpers assume that the map is already open, since they reach through map into its layers,
// birds and cat.
class TownMapTouches : public TownMapTest {
protected:
    // Birds of both layers stand still on an unturned layer, far apart.
    void stillBirds() {
        // A layer that kept turning would carry a bird away between placing it and touching it, so
        // both layers are stopped before any bird is placed.
        for (Layer* layer : {map->birdLayer1, map->birdLayer2}) {
            layer->stopAllActions();
            layer->setRotation(0);
        }
        // The birds are numbered from 1 to kBirdsPerLayer inclusive, which is why 0 can mean "no
        // bird" in the cases below.
        for (int i = 1; i <= LavelScreen::kBirdsPerLayer; ++i)
            for (SkeletonAnimation* bird : {map->birds1[i], map->birds2[i]}) {
                // A movement still running on the bird would write over the new position at the
                // next frame.
                bird->stopAllActions();
                bird->setPosition(-5000.0f - 100 * i, 0);
            }
    }
    // Puts a bird where a screen point shows on its layer.
    void birdAt(SkeletonAnimation* bird, const Vec2& screenPoint) {
        // The conversion uses the layer's rotation of this moment, so call stillBirds() first;
        // otherwise the point is stale as soon as the layer turns.
        bird->setPosition(bird->getParent()->convertToNodeSpace(screenPoint));
    }
    // Reads track 0 only, and gives an empty text when nothing plays there, so callers can compare
    // without a null check.
    std::string animationOf(SkeletonAnimation* s) {
        TrackEntry* e = s->getCurrent(0);
        return e && e->getAnimation() ? e->getAnimation()->getName() : "";
    }
    // The rotation is tested as well as the flag because a short walk may already have ended while
    // the world stays turned. It holds only while nothing else has turned the world.
    bool walkStarted() { return map->catActor().isWalking || map->worldLayer->getRotation() != 0; }
    // Sound calls equal to the line.
    int exactly(const std::string& line) const {
        // The local copy gives begin() and end() of one container. Whole lines are compared, so
        // "effect stop 9" does not count an "effect stop 99".
        const auto s = sounds();
        return int(std::count(s.begin(), s.end(), line));
    }
    // What the map played; the cat's own voices are muted.
    Lines played() const {
        // rfind with position 0 is a prefix test: stop lines and lines with "effect play" further
        // in are left out.
        Lines out;
        for (const std::string& t : sounds())
            if (t.rfind("effect play", 0) == 0) out.push_back(t);
        return out;
    }
};

// The order goes by bird number first and by layer second: 1 of the first, 1 of the second, 2 of
// the first. Testing one whole layer before the other would fail the second case.
TEST_F(TownMapTouches, BirdsAreTestedInterleavedAndBeforeEverythingElse) {
    struct Case {
        const char* name;
        int layer1Bird, layer2Bird;  // placed under the finger; 0 none
        const char* sound;
        int layerHit;
    };
    const Case cases[] = {
        {"bird 1 of both: the first layer's", 1, 1, "out_bird_touch_ (1).mp3", 1},
        {"bird 1 of the second before bird 2 of the first", 2, 1, "out_bird_touch_ (2).mp3", 2},
        {"bird 3 of the second alone", 0, 3, "out_bird_touch_ (2).mp3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the map of the previous case and starts afresh. The test framework has run SetUp
        // before the body and runs TearDown after it, so the calls stay paired.
        TearDown();
        SetUp();
        openMap();
        stillBirds();
        // Over the sun, so a miss would switch the day.
        const Vec2 finger = map->sunSprite->getPosition();
        if (c.layer1Bird) birdAt(map->birds1[c.layer1Bird], finger);
        if (c.layer2Bird) birdAt(map->birds2[c.layer2Bird], finger);
        tapAt(finger);
        EXPECT_EQ(count(c.sound), 1);
        // Matches the sounds of both layers, so a total of one shows that the other bird under the
        // finger stayed silent.
        EXPECT_EQ(count("out_bird_touch_"), 1);
        SkeletonAnimation* hit = c.layerHit == 1 ? map->birds1[c.layer1Bird] : map->birds2[c.layer2Bird];
        EXPECT_EQ(animationOf(hit), "touch");
        // A looping animation must be queued behind the touch, or the bird would stand still after
        // it. The assertion stops the test before the next line would follow a null pointer.
        ASSERT_NE(hit->getCurrent(0)->getNext(), nullptr);
        EXPECT_TRUE(hit->getCurrent(0)->getNext()->getLoop());
        // The finger was over the sun too, so an unchanged tag shows that the bird used up the
        // touch.
        EXPECT_EQ(map->sunSprite->getTag(), LavelScreen::kSunTag);
        EXPECT_FALSE(walkStarted());
    }
}

TEST_F(TownMapTouches, TheSunSwitchesDayAndNightAndIsLockedWhileItSinksAndRises) {
    struct Case {
        int tv;
        Lines toNight, toDay;
    };
    // Morning starts two loops, the music and the birds, whereas night starts only one.
    const Lines morning = {"music stop", "music play morning_bg.mp3 loop=1", "music play morning_birds.mp3 loop=1"};
    // With CountTv at 3 the dance track is simply played again on both switches, without a stop
    // before it; 0 and 10 give the ordinary day and night music.
    const Case cases[] = {
        {0, {"music stop", "music play night_bg.mp3 loop=1"}, morning},
        {10, {"music stop", "music play night_bg.mp3 loop=1"}, morning},
        {3, {"music play dance3.mp3 loop=1"}, {"music play dance3.mp3 loop=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tv);
        TearDown();
        SetUp();
        CountTv = c.tv;
        openMap();
        const Vec2 sun = map->sunSprite->getPosition();
        // Opening the map plays music as well. Remembering the length here and erasing that many
        // lines after the tap leaves only what the switch itself played.
        size_t before = music().size();
        tapAt(sun);
        Lines changed = music();
        changed.erase(changed.begin(), changed.begin() + long(before));
        EXPECT_EQ(changed, c.toNight);
        EXPECT_TRUE(IsNightView);
        // The tag, the overlay and the birds change at once with the tap, while the picture and
        // the backgrounds are checked only after the movement below.
        EXPECT_EQ(map->sunSprite->getTag(), LavelScreen::kMoonTag);
        EXPECT_EQ(map->nightOverlay->isVisible(), true);
        EXPECT_TRUE(map->objects[57]->isVisible());
        EXPECT_FALSE(map->birdLayer1->isVisible());

        // Still moving: the tap goes on to the ground and starts a walk.
        step(10);
        // The touch must land on the picture where it is now; at the old place it would miss the
        // sun and prove nothing about the lock.
        const Vec2 sinking = map->sunSprite->getPosition();
        ASSERT_LT(sinking.y, sun.y - 20);
        touchDown(sinking.x, sinking.y);
        step(1);
        // Ending 50 points higher is beyond the 20 points allowed for a tap, so no object is
        // tested and only the walk can follow.
        touchUp(sinking.x, sinking.y + 50);
        step(1);
        EXPECT_TRUE(IsNightView);
        EXPECT_TRUE(walkStarted());

        step(40);  // the sun has risen again as the moon
        EXPECT_EQ(map->sunSprite->getFileName(), "world_moon.png");
        EXPECT_NEAR(map->sunSprite->getPositionY(), sun.y, 1e-3);
        EXPECT_EQ(map->nightBackground->getOpacity(), 255);
        EXPECT_EQ(map->dayBackground->getOpacity(), 0);

        before = music().size();
        // This tap counts as a switch only because the 40 frames above have finished the movement;
        // during it the touch would go to the ground again.
        tapAt(map->sunSprite->getPosition());
        changed = music();
        changed.erase(changed.begin(), changed.begin() + long(before));
        EXPECT_EQ(changed, c.toDay);
        EXPECT_FALSE(IsNightView);
        EXPECT_EQ(map->sunSprite->getTag(), LavelScreen::kSunTag);
        EXPECT_FALSE(map->nightOverlay->isVisible());
        EXPECT_FALSE(map->objects[57]->isVisible());
        EXPECT_TRUE(map->birdLayer1->isVisible());
        EXPECT_TRUE(map->birdLayer2->isVisible());
        step(40);
        EXPECT_EQ(map->sunSprite->getFileName(), "world_sun.png");
        EXPECT_EQ(map->dayBackground->getOpacity(), 255);
        EXPECT_EQ(map->nightBackground->getOpacity(), 0);
    }
}

TEST_F(TownMapTouches, TheBubbleEndsTheHandlingAndAPopupSilencesTheWholeMap) {
    popUpNumber = 5;
    // An empty layer takes the place of the reception, so the test needs only the popup's tag. The
    // cast makes the lambda return a Node pointer, not a Layer pointer.
    CatActor::setReceptionFactory([] { return static_cast<Node*>(Layer::create()); });
    openMap();
    // 5 * 60 + 15 is 315 frames, or 5.25 s.
    step(5 * 60 + 15);  // the bubble has popped up
    Sprite* bubble = map->catActor().hintBubble;
    ASSERT_FLOAT_EQ(bubble->getScale(), 1);
    tapAt(middleOf(bubble));
    EXPECT_EQ(count("effect stopAll"), 1);
    EXPECT_NE(map->getChildByTag(kPopupTag), nullptr);
    EXPECT_FALSE(walkStarted());
    EXPECT_FALSE(PlayExpressionSound);  // the map's reception leaves the cat's voice alone

    // With a popup over the map, or over its panel, nothing answers.
    for (bool onPanel : {false, true}) {
        SCOPED_TRACE(onPanel ? "popup on the panel" : "popup on the map");
        // On the first pass this takes away the popup that the bubble opened. On the second pass
        // nothing is left to remove, because each pass removes its own popup at the end.
        map->removeChildByTag(kPopupTag);
        Node* popup = Layer::create();
        (onPanel ? static_cast<Node*>(map->statusPanel) : map)->addChild(popup, kPopupZOrder, kPopupTag);
        // A switch of day and night would add music lines, so an unchanged length shows that the
        // tap on the sun was ignored.
        const size_t musicBefore = music().size();
        stillBirds();
        // Puts a bird under the first tap, so that each kind of target is really hit: bird, sun,
        // cat and ground.
        birdAt(map->birds1[1], Vec2(100, 500));
        tapAt(Vec2(100, 500));
        tapAt(map->sunSprite->getPosition());
        tapAt(Vec2(510, 70));  // the cat
        tapAt(Vec2(800, 300));  // the ground
        EXPECT_EQ(count("out_bird_touch_"), 0);
        EXPECT_EQ(music().size(), musicBefore);
        EXPECT_FALSE(IsNightView);
        EXPECT_FALSE(map->isCatHeld());
        EXPECT_FALSE(walkStarted());
        popup->removeFromParent();
    }
}

TEST_F(TownMapTouches, ATouchOnTheCatPicksItUpInsteadOfWalking) {
    openMap();
    // The finger stays down, since letting go would drop the cat. The point lies just beside
    // 500,48, where the cat stands on the ground line.
    touchDown(510, 70);
    step(2);
    EXPECT_TRUE(map->isCatHeld());
    EXPECT_EQ(map->cat()->getTag(), CatActor::kHeldTag);
    EXPECT_FALSE(walkStarted());
}

// One tap on one object: its index in map->objects, the sound file expected and the number
// expected in map->dispatched.
struct ObjectCase {
    const char* name;
    int object;
    const char* sound;  // null: silent
    int dispatched;     // 0: none
};

// Deriving from TownMapTouches gives the parameterised test the same helpers, such as played().
class ObjectTap : public TownMapTouches, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectTap, SoundsAndDispatchesByItsNumber) {
    const ObjectCase& c = GetParam();
    PlayExpressionSound = true;
    openMap();
    // With the other objects out of the way, a tap that this object refuses has nothing to fall
    // through to, so silence and an empty dispatch list are meaningful.
    isolate({c.object});
    const size_t before = played().size();
    tapAt(middleOf(map->objects[c.object]));
    const Lines all = played();
    // Only the sounds from the tap on: the first "before" entries were played while the map
    // opened.
    const Lines tapSounds(all.begin() + long(before), all.end());
    if (c.sound) {
        ASSERT_EQ(tapSounds.size(), 1u);
        // Compares just the start of the line, up to "loop=0", so whatever follows it in the log
        // does not matter.
        EXPECT_EQ(tapSounds[0].rfind(std::string("effect play ") + c.sound + " loop=0", 0), 0u) << tapSounds[0];
    } else {
        EXPECT_TRUE(tapSounds.empty());
    }
    if (c.dispatched) {
        EXPECT_GT(map->objects[c.object]->getNumberOfRunningActions(), 0u);  // the bounce
    }
    // 38 frames must bring nothing and 6 more must bring the dispatch, which brackets the 42
    // frames without depending on the exact one.
    step(kDispatchFrames - 4);
    EXPECT_TRUE(map->dispatched.empty());
    step(6);
    EXPECT_EQ(map->dispatched, c.dispatched ? std::vector<int>{c.dispatched} : std::vector<int>{});
    if (c.dispatched) {
        EXPECT_EQ(map->tappedObject, c.dispatched);
    }
    // The point is logged exactly when the tap dispatches nothing; both sides are true or both are
    // false.
    EXPECT_EQ(logged("map point="), c.dispatched == 0);
}

// The generated names use the object number, because test names allow no spaces; each number may
// therefore appear only once in the list.
INSTANTIATE_TEST_SUITE_P(
    TownMap, ObjectTap,
    ::testing::Values(ObjectCase{"fence", 3, nullptr, 0}, ObjectCase{"big tree object", 4, "btn.mp3", 4},
                      ObjectCase{"building", 6, "building_touch.mp3", 6},
                      ObjectCase{"car race", 7, "car_start.mp3", 7},
                      ObjectCase{"kitchen house", 24, nullptr, 24},
                      ObjectCase{"space station", 37, "rocket_launch.mp3", 37},
                      ObjectCase{"mole", 48, "whack the molly.mp3", 48},
                      ObjectCase{"colouring cat, one action of its own", 11, "coloring_cat.mp3", 11},
                      ObjectCase{"balloons, always squashing", 16, nullptr, 0},
                      ObjectCase{"lit lamp, hidden by day", 57, "btn.mp3", 57}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return "object" + std::to_string(info.param.object); });

TEST_F(TownMapTouches, OnlyATouchEndingWithinTwentyPointsIsATap) {
    for (float off : {19.9f, 20.0f}) {
        SCOPED_TRACE(off);
        TearDown();
        SetUp();
        openMap();
        isolate({6});
        const Vec2 p = middleOf(map->objects[6]);
        touchDown(p.x, p.y);
        step(1);
        // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the finger moves
        // exactly "off" points: 20 gives 12 across and 16 up. The limit itself is no longer a tap.
        touchUp(p.x + off * 0.6f, p.y + off * 0.8f);
        step(kDispatchFrames + 2);
        EXPECT_EQ(map->dispatched.size(), off < 20 ? 1u : 0u);
        EXPECT_EQ(count("building_touch.mp3"), off < 20 ? 1 : 0);
    }
}

TEST_F(TownMapTouches, ABusyObjectLetsTheTapThroughToTheOneDrawnAtItsPlace) {
    // The memory building bounces for 1.5 s; its rocking figure always runs
    // an action; the lit building over them is hidden by day but takes taps.
    openMap();
    isolate({29, 30, 31});
    const Vec2 p = middleOf(map->objects[29]);
    tapAt(p);
    // The wait lets the first dispatch go out before the second tap. At 42 of the 90 frames of its
    // bounce, object 29 is still busy, and 30 is busy all the time, so 31 takes the tap.
    step(kDispatchFrames);
    tapAt(p);
    step(kDispatchFrames);
    EXPECT_EQ(map->dispatched, (std::vector<int>{29, 31}));
    EXPECT_EQ(count("effect play btn.mp3"), 1);
    EXPECT_EQ(count("effect play car_match.mp3"), 1);
}

TEST_F(TownMapTouches, TheColouringCatTakesNoSecondTapWhileItBounces) {
    openMap();
    isolate({11});
    const Vec2 q = middleOf(map->objects[11]);
    tapAt(q);
    // Nothing else is left at this place, so the refused second tap must add neither a sound nor a
    // dispatch.
    tapAt(q);
    step(kDispatchFrames + 2);
    EXPECT_EQ(count("coloring_cat.mp3"), 1);
    EXPECT_EQ(map->dispatched.back(), 11);
}

TEST_F(TownMapTouches, TwoTapsWithinTheDelayGiveOneDispatchOfTheLaterObject) {
    openMap();
    isolate({6, 49});
    // Both buildings now share one place, so whichever is not busy can take the tap.
    map->objects[49]->setPosition(map->objects[6]->getPosition());
    const Vec2 p = middleOf(map->objects[6]);
    tapAt(p);  // building 6
    step(15);
    tapAt(p);  // 6 still bounces: building 49 at the same place takes it
    // This is 27 frames, too few for a delay counted from the second tap. The dispatch still
    // comes, so the wait runs from the first tap and delivers the object tapped last.
    step(kDispatchFrames + 2 - 17);
    EXPECT_EQ(map->dispatched, (std::vector<int>{49}));
    // 84 more frames would bring out a second pending dispatch if the later tap had started one of
    // its own.
    step(2 * kDispatchFrames);
    EXPECT_EQ(map->dispatched, (std::vector<int>{49}));
}

TEST_F(TownMapTouches, TreesShakeAndTheBigClusterDispatchesTheClimbingGame) {
    struct Row {
        const char* name;
        int group;  // 0 treeBig2, 1 treeSmall2, 2 treeSmall1, 3 treeBig1
        int index;
        bool shakes;
        std::vector<int> dispatched;
    };
    // An empty list for a shaking tree also shows that building 6 behind it got nothing. Tree 4 of
    // the second kind neither shakes nor sounds, so the building dispatches.
    const Row rows[] = {
        {"big tree 2 of the first kind", 0, 2, true, {}},
        {"big cluster tree 7", 0, 7, true, {57}},
        {"big cluster tree 10", 0, 10, true, {57}},
        {"small tree 1 of the second kind", 1, 1, true, {}},
        {"small tree 4 lets taps through", 1, 4, false, {6}},
        {"small tree of the first kind", 2, 3, true, {}},
        {"big tree of the first kind", 3, 4, true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        openMap();
        // The order must match the group numbers in Row.
        Sprite* const* groups[] = {map->treeBig2, map->treeSmall2, map->treeSmall1, map->treeBig1};
        Sprite* tree = groups[r.group][r.index];
        // Read before isolate(), which moves the tree away; it is put back at this place
        // afterwards.
        const Vec2 stand = tree->getPosition();
        // Only this tree, with a building behind it.
        isolate({6});
        tree->setPosition(stand);
        map->objects[6]->setPosition(stand);
        // With the same place and turn as the tree, the building lies under the tapped middle and
        // would answer if the tree let the tap through.
        map->objects[6]->setRotation(tree->getRotation());
        bringToTop(tree);
        tapAt(middleOf(tree));
        EXPECT_EQ(tree->getNumberOfRunningActions(), r.shakes ? 1u : 0u);
        EXPECT_EQ(count("tree_touch ("), r.shakes ? 1 : 0);
        step(kDispatchFrames + 2);
        EXPECT_EQ(map->dispatched, r.dispatched);
    }
}

TEST_F(TownMapTouches, TheFountainStepsItsJetsAndItsLoopFollowsItOnAndOffTheScreen) {
    // A recognisable id to begin with, so that the stop made by the first tap can be found in the
    // log.
    FountainSound = 99;
    openMap();
    isolate({20});
    ParticleSystem* const* jets = map->fountainEmitters;
    // One row per tap and one column per jet. The fifth row equals the first because the state
    // runs 1, 2, 3, 0, 1.
    const bool expected[5][3] = {{true, false, false}, {false, true, true}, {true, true, true},
                                 {false, false, false}, {true, false, false}};
    for (int tapNo = 0; tapNo < 5; ++tapNo) {
        SCOPED_TRACE(tapNo + 1);
        // Built before the tap, since the tap stores the id of the new loop in FountainSound. The
        // count is relative: the loop stopped by the fourth tap is stopped again by the fifth.
        const std::string stopOld = "effect stop " + std::to_string(FountainSound);
        const int stopsBefore = exactly(stopOld);
        tapAt(middleOf(map->objects[20]));
        EXPECT_EQ(map->fountainState, (tapNo + 1) % 4);
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(jets[j]->isVisible(), expected[tapNo][j - 1]) << j;
        EXPECT_TRUE(isFountanSoundOn);
        EXPECT_EQ(map->tappedObject, 20);
        EXPECT_EQ(exactly(stopOld), stopsBefore + 1);
        // The fourth tap stops the loop it has just started.
        EXPECT_EQ(exactly("effect stop " + std::to_string(FountainSound)), tapNo == 3 ? 1 : 0);
        // A fountain still bouncing would refuse the next tap.
        step(95);  // past the bounce
    }
    EXPECT_EQ(count("effect play fountain.mp3 loop=1"), 5);
    EXPECT_TRUE(map->dispatched.empty());

    // On the screen with a jet on, the idle step starts the loop again once
    // the guard is clear; off the screen it stops it every frame.
    isFountanSoundOn = false;
    step(1);
    EXPECT_TRUE(isFountanSoundOn);
    EXPECT_EQ(count("effect play fountain.mp3 loop=1"), 6);
    // Half a turn takes the fountain to the far side of the world, wherever the layer stood
    // before.
    map->worldLayer->setRotation(map->worldLayer->getRotation() + 180);
    step(1);
    EXPECT_FALSE(isFountanSoundOn);
}

}  // namespace

namespace {

TEST_F(TownMapTouches, WithoutSkeletonFilesThePlaceholderCatIsPickedDroppedAndTapped) {
    // The real loader and no files: the cat is the sized stand-in box.
    CatActor::setSkeletonLoader(nullptr);
    // The loader is chosen before this call because the cat is created while the map opens.
    openMap();
    SkeletonAnimation* cat = map->cat();
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->getSkeletonData()->isPlaceholder());
    EXPECT_TRUE(logged("cat_slot_bathroom.json"));
    const Rect box = cat->getBoundingBox();
    // A box without area could never be hit, so the cat could not be picked up.
    EXPECT_GT(box.size.width, 0);
    EXPECT_GT(box.size.height, 0);

    const Vec2 on = middleOf(cat);
    touchDown(on.x, on.y);
    step(2);
    EXPECT_TRUE(map->isCatHeld());
    EXPECT_FALSE(walkStarted());
    touchUp(on.x, on.y);
    step(1);
    EXPECT_FALSE(map->isCatHeld());
    // Dropped where it was picked: the tap reaction plays on the stand-in too.
    bool slapped = false;
    // Looks for up to 120 frames and stops at the first sight of the animation, which may have
    // given way to another by the end. The prefix accepts any of the slap variants.
    for (int frame = 0; frame < 120 && !slapped; ++frame) {
        slapped = animationOf(cat).rfind("slap", 0) == 0;
        step(1);
    }
    EXPECT_TRUE(slapped);
}

}  // namespace
