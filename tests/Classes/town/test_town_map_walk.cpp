// The town map's cat walks on the spot while the world turns under it; held
// near an edge it turns the world; let go it drops back to the ground line.
#include "TownMapFixture.h"

#include "engine/base/Log.h"

using namespace eng;
using town_testing::TownMapTest;

namespace {

constexpr float kGroundTouchY = 300;  // above the cat, below the sun

class TownMapWalk : public TownMapTest {
protected:
    // A ground touch that ends far from where it began tests no objects.
    void groundSwipe(float x) {
        touchDown(x, kGroundTouchY);
        step(1);
        touchUp(x, kGroundTouchY + 100);
        step(1);
    }
    CatActor& cat() { return map->catActor(); }
};

TEST_F(TownMapWalk, ThreeHundredPointsTakeNinetyEightStepsAndArriveOnTheNinetyNinthFrame) {
    struct Case {
        float dx;
        float turn;      // both layers after the walk
        float facing;
    };
    const Case cases[] = {{300, -8.82f, 1}, {-300, 8.82f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        TearDown();
        SetUp();
        openMap();
        // The cat is created where the first walk starts.
        EXPECT_EQ(cat().walkPosition, Vec2(500, 48));

        touchDown(500 + c.dx, kGroundTouchY);
        step(1);  // the touch; the walk step runs from the next frame
        step(97);
        touchUp(500 + c.dx, kGroundTouchY + 100);
        step(1);  // 98 steps taken, 6 points left
        EXPECT_TRUE(cat().isWalking);
        EXPECT_NEAR(worldTurn(), c.turn, 1e-4);
        EXPECT_FLOAT_EQ(map->cat()->getScaleX(), c.facing);
        step(1);  // arrival: the world stays
        EXPECT_FALSE(cat().isWalking);
        EXPECT_NEAR(worldTurn(), c.turn, 1e-4);
        EXPECT_EQ(map->cat()->getPosition(), Vec2(500, 48));
        EXPECT_EQ(cat().walkPosition, Vec2(500, 48));

        // The next walk starts from the cat's real x again, not from the target.
        groundSwipe(500 + c.dx);
        step(97);
        EXPECT_TRUE(cat().isWalking);
        step(1);
        EXPECT_FALSE(cat().isWalking);
        EXPECT_NEAR(worldTurn(), 2 * c.turn, 2e-4);
    }
}

TEST_F(TownMapWalk, ATapWithinEightPointsArrivesOnItsFirstFrame) {
    openMap();
    groundSwipe(507);
    EXPECT_FALSE(cat().isWalking);
    EXPECT_FLOAT_EQ(worldTurn(), 0);
    // The walk animation gave way to the idle at once, and the bubble comes again.
    EXPECT_EQ(cat().idleList, CatProfile::TownMap().defaultList);
    EXPECT_TRUE(map->isScheduled(CatActor::kHintKey));
}

TEST_F(TownMapWalk, ASleepingCatStaysHiddenButGroundTapsStillTurnTheWorld) {
    UserDefault::getInstance().setBoolForKey("IsCatSleeping", true);
    popUpNumber = 4;
    openMap();
    EXPECT_FLOAT_EQ(map->cat()->getScale(), 0);
    EXPECT_EQ(map->cat()->getTag(), CatActor::kFreeTag);
    for (const char* key : {CatActor::kIdleKey, CatActor::kHintKey, LavelScreen::kWheelKey})
        EXPECT_TRUE(map->isScheduled(key)) << key;
    step(6 * 60);  // past the bubble's first turn
    EXPECT_FLOAT_EQ(cat().hintBubble->getScale(), 0);
    groundSwipe(800);
    step(30);
    EXPECT_LT(worldTurn(), -2.0f);
}

TEST_F(TownMapWalk, HeldNearAnEdgeTheWorldTurnsAtTwentyDegreesASecondAndNeverFaster) {
    openMap();
    const Vec2 grab(510, 70);
    touchDown(grab.x, grab.y);
    step(1);
    ASSERT_TRUE(map->isCatHeld());
    const Vec2 offset = map->cat()->getPosition() - grab;

    // Right edge: the cat does not follow, the world turns counter-clockwise.
    touchMove(900, 70);
    step(10);
    const float atTen = worldTurn();
    step(30);
    EXPECT_NEAR(worldTurn() - atTen, -10.0f, 0.01f);
    EXPECT_EQ(map->worldLayer->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(map->backLayer->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(map->cat()->getPosition(), Vec2(500, 48));
    EXPECT_TRUE(logged(std::to_string(map->worldLayer->getRotation())));

    // 835 to 880: the world stands and the cat stays where it was.
    touchMove(860, 70);
    step(1);
    const float stood = worldTurn();
    step(20);
    EXPECT_FLOAT_EQ(worldTurn(), stood);
    EXPECT_EQ(map->worldLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(map->cat()->getPosition(), Vec2(500, 48));

    // Back in the band the cat follows the finger.
    touchMove(400, 200);
    step(1);
    EXPECT_EQ(map->cat()->getPosition(), Vec2(400, 200) + offset);

    // Left edge: clockwise, the cat staying where it was last carried.
    touchMove(100, 200);
    step(10);
    const float leftAtTen = worldTurn();
    step(30);
    EXPECT_NEAR(worldTurn() - leftAtTen, 10.0f, 0.01f);
    EXPECT_EQ(map->cat()->getPosition(), Vec2(400, 200) + offset);

    // Let go: the turning ends, the cat lands on the ground line, and the
    // next walk starts from where it was let go.
    touchUp(100, 200);
    step(1);
    EXPECT_FALSE(map->isCatHeld());
    EXPECT_EQ(map->worldLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(map->backLayer->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(cat().walkPosition.x, 400 + offset.x);
    step(31);
    EXPECT_FLOAT_EQ(map->cat()->getPositionY(), 48);
    const float before = worldTurn();
    groundSwipe(400 + offset.x + 300);
    step(98);
    EXPECT_NEAR(worldTurn() - before, -8.82f, 1e-3);
}

TEST_F(TownMapWalk, LettingGoWithoutAMoveDropsTheCatThenSlapsAndTestsTheTap) {
    openMap();
    tap(510, 70);
    EXPECT_FALSE(map->isCatHeld());
    EXPECT_EQ(count("effect play slap_hit1.mp3"), 1);
    EXPECT_FLOAT_EQ(cat().hintBubble->getScale(), 0);
    // Within 20 points of its start the touch is also a tap on the map.
    EXPECT_TRUE(logged("map point=510,70"));
}

TEST_F(TownMapWalk, ACancelledTouchDropsTheHeldCatAndTestsNothing) {
    openMap();
    touchDown(510, 70);
    step(1);
    touchMove(600, 300);
    step(1);
    touchCancel(600, 300);
    step(1);
    EXPECT_FALSE(map->isCatHeld());
    EXPECT_EQ(map->cat()->getTag(), CatActor::kFreeTag);
    EXPECT_GT(map->cat()->getNumberOfRunningActions(), 0u);  // falling back
    EXPECT_FALSE(logged("map point="));
    EXPECT_EQ(count("slap_hit1.mp3"), 0);  // it was carried, not tapped
    step(31);
    EXPECT_FLOAT_EQ(map->cat()->getPositionY(), 48);
}

}  // namespace
