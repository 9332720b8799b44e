// The wash basin: the paws of the chosen cat, the basin filling 0.01 every
// 0.1 s of running water, the dirt fading 5 every 0.1 s only while the water
// runs over the paw, the paws' bands, the soap's rub sound and the way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BathRoomFixture.h"
#include "CaseName.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"

#include "home/BathRoom.h"
#include "home/HandWash.h"

using namespace eng;
using testing_support::findFirst;

namespace {

class WashBasin : public bath_testing::BathRoomFixture {
protected:
    HandWash* open() {
        runScene(HandWash::createScene());
        basin = findFirst<HandWash>();
        return basin;
    }
    Vec2 world(const Vec2& p) const { return basin->convertToWorldSpace(p); }
    Vec2 centre(const Node* n) const { return basin->convertToNodeSpace(testing_support::worldCentre(n)); }
    void down(const Vec2& p) {
        const Vec2 w = world(p);
        touchDown(w.x, w.y);
        step(1);
    }
    void move(const Vec2& p) {
        const Vec2 w = world(p);
        touchMove(w.x, w.y);
        step(1);
    }
    void up(const Vec2& p) {
        const Vec2 w = world(p);
        touchUp(w.x, w.y);
        step(1);
    }
    // Takes the left paw at its centre and drags it by `by`.
    void dragLeftPaw(const Vec2& by) {
        const Vec2 at = centre(basin->leftPaw);
        down(at);
        move(at + by);
        up(at + by);
    }
    HandWash* basin = nullptr;
};

TEST_F(WashBasin, ShowsThePawsOfTheChosenCatAndOneLogLineForAnUnknownOne) {
    for (int cat : {4, 12}) {
        SCOPED_TRACE(cat);
        WhichCat = cat;
        open();
        const std::string shown = cat == 12 ? "1" : "4";
        EXPECT_EQ(basin->leftPaw->getTexture(),
                  Director::getInstance()->getTextureCache()->addImage("hw_cat_" + shown + "_arm_left.png"));
        EXPECT_EQ(basin->rightPaw->getTexture(),
                  Director::getInstance()->getTextureCache()->addImage("hw_cat_" + shown + "_arm_right.png"));
    }
    EXPECT_TRUE(logged("no paws of cat 12"));
    EXPECT_EQ(basin->leftDirt->getOpacity(), 255);
    EXPECT_EQ(basin->tap->getTag(), 10);
    EXPECT_FLOAT_EQ(basin->basinWater->getScale(), 0);
    // The home button's -31.5 lands near x 50 on the screen.
    EXPECT_NEAR(testing_support::worldCentre(basin->homeButton).x, 50, 0.5);
}

TEST_F(WashBasin, TheBasinFillsEverySixFramesOfRunningWaterAndKeepsItsLevel) {
    open();
    tapOn(basin->tap);
    EXPECT_EQ(basin->tap->getTag(), 20);
    EXPECT_TRUE(basin->splash->isVisible());
    EXPECT_EQ(timesPlayed("sink_water.mp3"), 1);
    step(5 * 6 - 1);  // five steps since the tap went on
    EXPECT_NEAR(basin->basinWater->getScale(), 0.05f, 1e-5);
    tapOn(basin->tap);
    EXPECT_FALSE(basin->splash->isVisible());
    step(60);
    EXPECT_NEAR(basin->basinWater->getScale(), 0.05f, 1e-5) << "it never drains";
    tapOn(basin->tap);
    step(6 - 1);
    EXPECT_NEAR(basin->basinWater->getScale(), 0.06f, 1e-5);
    step(6 * 100);
    EXPECT_GE(basin->basinWater->getScale(), 1.0f);
    EXPECT_LE(basin->basinWater->getScale(), 1.01f);
    EXPECT_FALSE(basin->isScheduled("scaleWater")) << "full";
}

TEST_F(WashBasin, DirtFadesUnderTheFallingWaterOnlyWhileTheTapRuns) {
    open();
    // Up and to the right, under the tap, still inside the left paw's band.
    dragLeftPaw(Vec2(90, 50));
    ASSERT_TRUE(basin->isLeftWashScheduled);
    step(60);
    EXPECT_EQ(basin->leftDirt->getOpacity(), 255) << "no water yet";
    tapOn(basin->tap);
    step(6 * 10 - 2);
    EXPECT_EQ(basin->leftDirt->getOpacity(), 255 - 10 * 5);
    EXPECT_EQ(basin->rightDirt->getOpacity(), 255);
    step(6 * 45);
    EXPECT_EQ(basin->leftDirt->getOpacity(), 0) << "and stays there";
}

TEST_F(WashBasin, APawLeavesItsBandNotAtAll) {
    open();
    const Vec2 start = basin->leftPaw->getPosition();
    dragLeftPaw(Vec2(200, 0));  // x would be 496: outside 100..400
    EXPECT_EQ(basin->leftPaw->getPosition(), start);
    dragLeftPaw(Vec2(50, -100));
    EXPECT_NEAR(basin->leftPaw->getPositionX(), start.x + 50, 1e-3);  // through the screen's squeeze and back
    EXPECT_NEAR(basin->leftPaw->getPositionY(), start.y - 100, 1e-3);
    EXPECT_EQ(basin->leftPaw->getTag(), 0) << "let go";
}

TEST_F(WashBasin, TheSoapRubsOnceAtATimeAndTheHomeButtonSilencesAll) {
    open();
    const Vec2 soap = centre(basin->soap);
    const Vec2 paw = centre(basin->rightPaw);
    down(soap);
    EXPECT_EQ(basin->soap->getTag(), 10);
    move(paw);
    move(paw + Vec2(5, 0));
    EXPECT_EQ(timesPlayed("hand_rub.mp3"), 1);
    EXPECT_EQ(basin->soapParticle->getPosition(), paw + Vec2(5, 0));
    step(6 * 60 + 25);  // the 6.41 s sound has run out
    move(paw);
    EXPECT_EQ(timesPlayed("hand_rub.mp3"), 2);
    up(paw);
    EXPECT_FALSE(basin->isRubSoundPlaying);
    EXPECT_EQ(basin->soapParticle->getPosition(), Vec2(100000, 100000));
    step(31);
    EXPECT_EQ(basin->soap->getPosition(), Vec2(829.958f, 643.231f));

    tapOn(basin->tap);
    const unsigned water = basin->waterSoundId;
    basin->buttonAction(basin->homeButton);
    const auto calls = sounds();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "effect stop " + std::to_string(water)), calls.end());
    step(1);
    EXPECT_NE(findFirst<BathRoom>(), nullptr);
}

}  // namespace
