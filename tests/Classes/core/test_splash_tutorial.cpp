/*
 * Checks the timing of two screens frame by frame: the splash, which gives way to the town map
 * after a second, and the tutorial, a row of five pages turned by two buttons and closed by a
 * third. The tests step the game by hand at 60 frames a second, so a duration becomes an exact
 * number of frames. CountTutorial holds the current page, from 1 to 5, and a page turn is judged
 * by that number, by the page positions and by the click sound.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/GameGlobals.h"
#include "core/SplashScreen.h"
#include "core/TutorialScreen.h"
#include "engine/textures/TextureCache.h"
#include "town/LavelScreen.h"

using namespace eng;
using namespace testing_support;

namespace {

class SplashAndTutorial : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The sizes have to be known before the tutorial is built, so that taps find the buttons.
        for (const char* b : {"btn_next.png", "btn_back.png"}) PictureSizes::getInstance().set(b, 110, 84);
        PictureSizes::getInstance().set("fw_indicator_close.png", 80, 80);
    }

    TutorialScreen* openTutorial() {
        runScene(TutorialScreen::createScene());
        auto* t = findFirst<TutorialScreen>();
        EXPECT_NE(t, nullptr);
        return t;
    }

    // Taps and lets the 0.2 s slide finish.
    void turn(Node* button) {
        tapOn(button);
        // 12 frames of 1/60 s make 0.2 s. With fewer, the next tap could fall into the slide and
        // be ignored.
        step(12);
    }
};

TEST_F(SplashAndTutorial, SplashHandsOverToTheTownMapOnceAfterOneSecond) {
    Scene* splash = runScene(SplashScreen::createScene());  // frame 1: shown
    ASSERT_NE(findFirst<SplashScreen>(), nullptr);
    int frame = 1;
    Scene* town = nullptr;
    // The limit ends the loop if the splash never gives way; town then stays null and the
    // assertion below stops the test.
    while (frame < 200) {
        step(1);
        ++frame;
        if (Director::getInstance()->getRunningScene() != splash) {
            town = Director::getInstance()->getRunningScene();
            break;
        }
    }
    // The timer runs from the frame it was shown in: 60 frames of 1/60 s end
    // in frame 60, and the replace is applied at the start of the next one.
    EXPECT_EQ(frame, 61);
    ASSERT_NE(town, nullptr);
    EXPECT_NE(findByName("lavelScreen", town), nullptr);
    // Three more seconds, in which a timer that fired again would put a different scene in place
    // of this one.
    step(180);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), town);
    EXPECT_EQ(findAllByType("LavelScreen").size(), 1u);
}

TEST_F(SplashAndTutorial, EndPagesDimTheirButtonAndIgnoreIt) {
    TutorialScreen* t = openTutorial();
    EXPECT_EQ(CountTutorial, 1);
    EXPECT_EQ(t->getBackButton()->getOpacity(), 150);
    EXPECT_EQ(t->getNextButton()->getOpacity(), 255);
    const Vec2 page1 = t->getPage(1)->getPosition();

    // Back on page 1 must leave everything as it was: the number, the page's position and the
    // silence.
    turn(t->getBackButton());
    EXPECT_EQ(CountTutorial, 1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(t->getPage(1)->getPosition(), page1);

    // Four turns lead from page 1 to page 5, and four is also the number of clicks expected, as
    // the ignored tap made none.
    for (int expected = 2; expected <= 5; ++expected) {
        turn(t->getNextButton());
        EXPECT_EQ(CountTutorial, expected);
    }
    EXPECT_EQ(t->getNextButton()->getOpacity(), 150);
    EXPECT_EQ(t->getBackButton()->getOpacity(), 255);
    EXPECT_EQ(t->getPage(5)->getPosition(), page1);
    const size_t clicks = sounds().size();
    EXPECT_EQ(clicks, 4u);

    turn(t->getNextButton());
    EXPECT_EQ(CountTutorial, 5);
    EXPECT_EQ(sounds().size(), clicks);
    EXPECT_EQ(t->getPage(5)->getPosition(), page1);
}

TEST_F(SplashAndTutorial, NextAndBackSlideThePagesAndCountThem) {
    TutorialScreen* t = openTutorial();
    const Vec2 centre = t->getPage(1)->getPosition();
    const float width = Director::getInstance()->getWinSize().width;

    tapOn(t->getNextButton());
    EXPECT_EQ(CountTutorial, 2);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"effect play btn.mp3 loop=0 id=1"}));
    // A second tap while the pages still move does not turn again.
    tapOn(t->getNextButton());
    // Still 2, because the slide begun by the first tap has not ended.
    EXPECT_EQ(CountTutorial, 2);
    step(12);
    EXPECT_EQ(t->getPage(2)->getPosition(), centre);
    // The distance is 3000 for a screen 1024 wide and grows with the width: at 1280 it is 3750.
    // Pages already turned wait on the left, those to come on the right.
    EXPECT_FLOAT_EQ(t->getPage(1)->getPositionX(), centre.x - 3000 * width / 1024);
    EXPECT_GT(t->getPage(3)->getPositionX(), width);  // still waiting off screen

    turn(t->getBackButton());
    EXPECT_EQ(CountTutorial, 1);
    EXPECT_EQ(t->getPage(1)->getPosition(), centre);
    EXPECT_FLOAT_EQ(t->getPage(2)->getPositionX(), centre.x + 3000 * width / 1024);
    EXPECT_TRUE(logged("touch ended"));
}

TEST_F(SplashAndTutorial, CloseBouncesAndRemovesTheLayerAfterAFifthOfASecond) {
    TutorialScreen* t = openTutorial();
    // Closing removes the layer from its parent, which could free it. The extra reference keeps it
    // readable for the checks after that and is given back at the end.
    t->retain();
    tapOn(t->getCloseButton());  // down in one frame, up in the next
    EXPECT_EQ(sounds(), (std::vector<std::string>{"effect play btn.mp3 loop=0 id=1"}));
    EXPECT_NE(t->getParent(), nullptr);
    // Ten frames on, the layer must still be there, and one more takes it away. A change to the
    // delay or to the frames a tap uses moves this edge.
    step(10);
    EXPECT_NE(t->getParent(), nullptr);
    step(1);  // 12 frames after the tap
    EXPECT_EQ(t->getParent(), nullptr);
    EXPECT_FLOAT_EQ(t->getCloseButton()->getScale(), 1.0f);
    t->release();
}

}  // namespace
