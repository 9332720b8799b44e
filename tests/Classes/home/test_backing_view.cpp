// The baking corner over the kitchen: steps only in order, tools going home,
// each pour holding all input for 4.4 s, blending 255 + 255 steps with the
// blade over the bowl, and the two ways back to the kitchen.
#include <gtest/gtest.h>

#include <string>

#include "KitchenFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/nodes/Sprite.h"

#include "home/BackingView.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

const Vec2 kFlourHome(215.343f, 558.356f);
const Vec2 kWaterHome(512, 551.508f);
const Vec2 kBlenderHome(794.585f, 533.438f);
const Vec2 kOverTheBowl(512, 350);
const Vec2 kBlendingCentre(497.5f, 350);  // of the blending rectangle, in the world

class Corner : public KitchenFixture {
protected:
    void SetUp() override {
        KitchenFixture::SetUp();
        enter();
        tapRoom(Vec2(605.17f, 655.874f));  // the baking table up, the cat aside
        settle();
        corner = BackingView::create();
        corner->retain();  // to look at it once it has left
        corner->setTag(5000);
        room->addChild(corner, 5000);
        PlayExpressionSound = true;
        step(1);
    }

    void TearDown() override {
        corner->release();
        KitchenFixture::TearDown();
    }

    Vec2 at(const Vec2& cornerPoint) const { return corner->convertToWorldSpace(cornerPoint); }
    static bool inputOn() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }

    // Drags the tool onto the bowl; the frames until input comes back.
    int pour(Sprite* tool) {
        const Vec2 from = at(tool->getPosition());
        touchDown(from.x, from.y);
        step(1);
        const Vec2 to = at(kOverTheBowl);
        touchMove(to.x, to.y);
        step(1);
        touchUp(to.x, to.y);
        int frames = 0;
        while (!inputOn() && frames < 1000) {
            step(1);
            ++frames;
        }
        return frames;
    }
    // Holds the blender with its blade on the blending line (after its 0.2 s turn).
    void holdBlenderOverTheBowl() {
        const Vec2 from = at(corner->blender->getPosition());
        touchDown(from.x, from.y);
        step(15);
        moveBlenderBladeTo(kBlendingCentre);
    }
    void moveBlenderBladeTo(const Vec2& worldBlade) {
        const Vec2 blade = corner->blender->convertToWorldSpace(corner->bladeMarker->getPosition());
        const Vec2 offset = blade - corner->blender->convertToWorldSpace(corner->blender->getAnchorPointInPoints());
        const Vec2 to = worldBlade - offset;
        touchMove(to.x, to.y);
        step(1);
    }

    BackingView* corner = nullptr;
};

TEST_F(Corner, EachStepWaitsForTheOneBefore) {
    for (Sprite* tool : {corner->water, corner->blender}) {
        const Vec2 p = at(tool->getPosition());
        touchDown(p.x, p.y);
        step(1);
        EXPECT_EQ(corner->heldTool, BackingView::kNoTool);
        touchUp(p.x, p.y);
        step(1);
    }
    // The flour let go away from the bowl goes home.
    drag(at(kFlourHome), at(Vec2(300, 420)));
    step(31);
    EXPECT_EQ(corner->flour->getPosition(), kFlourHome);
    EXPECT_EQ(corner->flour->getTag(), 0);
}

TEST_F(Corner, EachPourHoldsAllInputForFourPointFourSeconds) {
    EXPECT_EQ(pour(corner->flour), 264);
    EXPECT_EQ(corner->flour->getTag(), 10);
    EXPECT_EQ(corner->flour->getPosition(), kFlourHome);
    EXPECT_EQ(corner->mixes[0]->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("flour.mp3"), 1);

    EXPECT_EQ(pour(corner->water), 264);
    EXPECT_EQ(corner->water->getTag(), 10);
    EXPECT_EQ(corner->water->getFileName(), "bk_water_3.png");
    EXPECT_EQ(corner->mixes[0]->getOpacity(), 0);
    EXPECT_EQ(corner->mixes[1]->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("water.mp3"), 1);
    EXPECT_FALSE(corner->pourStream->isVisible());
}

TEST_F(Corner, BlendingTakes255And255StepsWithTheBladeOverTheBowl) {
    pour(corner->flour);
    pour(corner->water);
    holdBlenderOverTheBowl();
    int steps = 1;  // the move's frame blended once
    while (corner->mixes[2]->getOpacity() < 255) {
        step(1);
        ++steps;
    }
    EXPECT_EQ(steps, 255);
    EXPECT_EQ(corner->mixes[1]->getOpacity(), 0);
    EXPECT_TRUE(corner->blenderDust->isVisible());

    // Out of the bowl it stops, sound and spin; the mix keeps where it was.
    step(100);
    moveBlenderBladeTo(kBlendingCentre + Vec2(0, 80));
    const uint8_t third = corner->mixes[2]->getOpacity();
    EXPECT_FALSE(corner->isEffectPlaying);
    EXPECT_EQ(corner->blender->getActionByTag(BackingView::kSpinTag), nullptr);
    EXPECT_TRUE(logged("outSide"));
    step(30);
    EXPECT_EQ(corner->mixes[2]->getOpacity(), third);

    moveBlenderBladeTo(kBlendingCentre);
    steps = 100 + 1;  // those before the pause, and the return's own frame
    while (corner->getParent() && corner->blender->getTag() != 10) {
        step(1);
        ++steps;
    }
    EXPECT_EQ(steps + 255, 511);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(timesPlayed("baking_complete.mp3"), 1);
    // The kitchen puts the dough on the plate and opens the oven.
    EXPECT_EQ(room->dough->getTag(), 10);
    EXPECT_EQ(room->dough->getScale(), 1);
    EXPECT_TRUE(room->ovenOpen->isVisible());
    step(55);
    EXPECT_EQ(corner->getParent(), nullptr);
}

TEST_F(Corner, TheBlenderSoundStartsAgainEvery172Hundredths) {
    pour(corner->flour);
    pour(corner->water);
    holdBlenderOverTheBowl();
    EXPECT_EQ(timesPlayed("blander.mp3"), 1);
    step(100);
    EXPECT_EQ(timesPlayed("blander.mp3"), 1);
    step(6);  // 1.72 s: stopped, and started again in the frame after
    EXPECT_EQ(timesPlayed("blander.mp3"), 2);
}

TEST_F(Corner, TheHomeButtonPutsTheBakingTableAway) {
    tapOn(corner->homeButton);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(timesPlayed("btn.mp3"), 1);
    step(40);  // the table's move, the corner's 0.6 s fade
    EXPECT_EQ(room->bakingTable->getPosition(), Vec2(512, -321.5f));
    EXPECT_TRUE(room->upperDrawerClosed->isVisible());
    EXPECT_EQ(catNode()->getTag(), 1);
    EXPECT_EQ(corner->getParent(), nullptr);
}

TEST_F(Corner, ACornerGoneInTheMiddleOfAPourGivesTheInputBack) {
    const Vec2 from = at(kFlourHome);
    touchDown(from.x, from.y);
    step(1);
    touchMove(at(kOverTheBowl).x, at(kOverTheBowl).y);
    step(1);
    ASSERT_FALSE(inputOn());
    corner->removeFromParent();
    EXPECT_TRUE(inputOn());
}

}  // namespace
