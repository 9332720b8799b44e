// The games' side of the shell: the top bar and its variants, the clock, the
// wide-screen scale, the mini-game cat from its one parse, the coin burst and
// the wrong-tap cross.
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "core/GameHelpers.h"
#include "home/CatActor.h"

using namespace eng;
using namespace shell_test;
using testing_support::findAllByType;
using testing_support::worldCentre;

namespace {

// A game that builds its bar itself, with the options under test.
class BareGame : public MiniGameLayer {
public:
    CREATE_FUNC(BareGame);
    int gameNumber() const override { return 10; }
};

class Frame : public ShellFixture {
protected:
    BareGame* bare(const MiniGameHudOptions& options) {
        runEmptyScene();
        // Matches BareGame::gameNumber(), so the layer and the global name the same game.
        WhichGameMiniGame = 10;
        BareGame* g = BareGame::create();
        // The bar is built before the layer enters a scene and takes SCORE and CoinCount as they
        // are now, so a test sets both before it calls bare(). Another call gives a new layer, and
        // a test has to go on with the returned pointer.
        g->hud().build(g, options);
        Director::getInstance()->getRunningScene()->addChild(g);
        step(1);
        return g;
    }
};

TEST_F(Frame, TheBarStandsAtItsPlacesShiftedByTheInset) {
    SCORE = 12;
    CoinCount = 3;
    BareGame* g = bare({});
    MiniGameHud& hud = g->hud();
    struct Place {
        Node* node;
        Vec2 at;
        int z;
    };
    // All seven parts share the height 733. The labels lie one above their boxes, 101 over 100, so
    // the numbers are drawn on top.
    const Place places[] = {
        {hud.timerBackground, {75.5f, 733}, 0}, {hud.timerBar, {75.5f, 733}, 0},
        {hud.pauseItem, {1072.04f, 733}, 0},    {hud.scoreBox, {779.335f, 733}, 100},
        {hud.coinBox, {956.335f, 733}, 100},    {hud.scoreLabel, {815.417f, 733}, 101},
        {hud.coinLabel, {969.417f, 733}, 101},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_NEAR(p.node->getPositionX(), p.at.x, 0.001f);
        EXPECT_NEAR(p.node->getPositionY(), p.at.y, 0.001f);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
    }
    EXPECT_EQ(hud.pauseItem->getTag(), MiniGameHud::kPauseItemTag);
    EXPECT_EQ(hud.pauseMenu->getLocalZOrder(), 100);
    EXPECT_EQ(hud.pauseMenu->getPosition(), Vec2::ZERO);
    EXPECT_EQ(hud.timerBar->getType(), ProgressTimer::Type::BAR);
    // A midpoint at the left edge with a change rate of (1, 0) makes the bar shrink sideways
    // towards the left while it keeps its full height.
    EXPECT_EQ(hud.timerBar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(hud.timerBar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(hud.percentage(), 100);
    EXPECT_EQ(hud.scoreLabel->getString(), "12");
    EXPECT_EQ(hud.coinLabel->getString(), "3");
    EXPECT_EQ(hud.scoreLabel->getColor(), Color3B(255, 255, 0));
    EXPECT_EQ(hud.scoreLabel->getTag(), 0);
    EXPECT_EQ(hud.livesBox, nullptr);

    // The labels hold text, not a link to the globals, so a change to either global is followed by
    // updateLabels().
    SCORE = 40;
    CoinCount = 4;
    hud.updateLabels();
    EXPECT_EQ(hud.scoreLabel->getString(), "40");
    EXPECT_EQ(hud.coinLabel->getString(), "4");

    // Its pause button pauses the game under a popup without a tag.
    tapOn(hud.pauseItem);
    EXPECT_TRUE(g->isPaused());
    PauseScene* paused = popupOn<PauseScene>(g);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->getLocalZOrder(), 5000);
    EXPECT_EQ(paused->getTag(), Node::INVALID_TAG);
}

TEST_F(Frame, VariantsOfTheBar) {
    MiniGameHudOptions lives;
    lives.timer = false;
    lives.lives = true;
    lives.coinBox = "m_coin_bg2.png";
    BareGame* g = bare(lives);
    EXPECT_EQ(g->hud().timerBar, nullptr);
    // Without a timer bar percentage() answers 100, so it can be asked without a null check.
    EXPECT_EQ(g->hud().percentage(), 100);
    ASSERT_NE(g->hud().livesBox, nullptr);
    EXPECT_NEAR(g->hud().livesBox->getPositionX(), -0.998f, 0.001f);
    EXPECT_EQ(g->hud().coinBox->getFileName(), "m_coin_bg2.png");
    // One life left fills the first icon and empties the other two.
    g->hud().showLives(1);
    const char* expected[] = {"m_life_full.png", "m_life_empty.png", "m_life_empty.png"};
    for (int i = 0; i < MiniGameHud::kLives; ++i) EXPECT_EQ(g->hud().lifeIcons[i]->getFileName(), expected[i]);

    MiniGameHudOptions filling;
    // A bar that starts empty runs the other way: runCountdown takes it from 0 up to 100.
    filling.timerStartsEmpty = true;
    filling.timerZ = 100;
    filling.timerBackgroundZ = 99;
    filling.boxesOffScreen = true;
    g = bare(filling);
    EXPECT_EQ(g->hud().percentage(), 0);
    EXPECT_EQ(g->hud().timerBar->getLocalZOrder(), 100);
    EXPECT_EQ(g->hud().timerBackground->getLocalZOrder(), 99);
    EXPECT_GT(g->hud().scoreBox->getPositionX(), 10000);
    g->hud().runCountdown(1);
    // Of 31 frames the first counts as 0, which leaves 30 of 60, or 50 percent. Another 30
    // complete the second.
    step(31);  // its first step is the next frame's, at 0
    EXPECT_NEAR(g->hud().percentage(), 50, 0.01f);
    step(30);
    EXPECT_EQ(g->hud().percentage(), 100);
}

TEST_F(Frame, TheCountdownRunsFromTheBarsValueAndASecondReplacesIt) {
    BareGame* g = bare({});
    MiniGameHud& hud = g->hud();
    hud.timerBar->setPercentage(50);
    hud.runCountdown(2);
    // 61 frames are one counted second of two, so half of the 50 is gone and 25 remains.
    step(61);
    EXPECT_NEAR(hud.percentage(), 25, 0.01f);
    hud.runCountdown(1);  // from 25 to 0 over one second
    // Two countdowns left on the bar would both write its percentage, so the second call must
    // leave a single action.
    EXPECT_EQ(hud.timerBar->getNumberOfRunningActions(), 1u);
    // 59 counted frames leave a little of the bar, and the next frame brings it to 0.
    step(60);
    EXPECT_GT(hud.percentage(), 0);
    step(1);
    EXPECT_EQ(hud.percentage(), 0);
    hud.timerBar->setPercentage(80);
    hud.runCountdown(5);
    // Stopping must hold the bar at its value: it neither jumps to an end nor runs on during the
    // ten frames below.
    hud.stopCountdown();
    step(10);
    EXPECT_EQ(hud.percentage(), 80);
}

TEST_F(Frame, WideScreensScaleTheLayerAndTheBackground) {
    BareGame* g = bare({});
    Sprite* background = Sprite::create("mini_game_bg.png");
    g->addChild(background);
    g->applyWideScreen(background, 1.25f);
    EXPECT_EQ(g->getScaleX(), 0.85f);
    EXPECT_EQ(g->getScaleY(), 1);
    EXPECT_EQ(background->getScaleX(), 1.25f);
    // The shifted bar comes back on screen.
    EXPECT_NEAR(worldCentre(g->hud().pauseItem).x, 988.03f, 0.05f);
    // The layer shrinks about x = 512. The pause button at 1072.04 lands on 512 + 0.85 * 560.04 =
    // 988.03, and the timer at 75.5 on 512 - 0.85 * 436.5 = 140.98.
    EXPECT_NEAR(g->hud().timerBackground->convertToWorldSpaceAR(Vec2::ZERO).x, 140.98f, 0.05f);
}

TEST_F(Frame, TheCatIsParsedOnceAndWearsTheChosenLook) {
    // Counts the parses and hands back real skeleton data, so both cats can still be built.
    int parses = 0;
    CatActor::setSkeletonLoader([&parses](const std::string& json, const std::string& atlas) {
        ++parses;
        EXPECT_EQ(json, "minigame.json");
        EXPECT_EQ(atlas, "minigame.atlas");
        return SkeletonDataHolder::createWithFiles(json, atlas, 1);
    });
    WhichCat = 2;
    PupilsNo = 3;
    SkeletonAnimation* first = MiniGameLayer::createMiniGameCat("idle", true);
    SkeletonAnimation* second = MiniGameLayer::createMiniGameCat("jump", false);
    // The loader holds a reference to the local counter, so it is taken out before an ASSERT can
    // end the test and leave it dangling.
    CatActor::setSkeletonLoader(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The parsed data is kept for the process, so an earlier test may already have loaded it and
    // the count may be 0. The shared pointer checked next shows that both cats use one parse.
    EXPECT_LE(parses, 1) << "kept for the process";
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    ASSERT_NE(first->getCurrent(0), nullptr);
    EXPECT_TRUE(first->getCurrent(0)->getLoop());
    EXPECT_FALSE(second->getCurrent(0)->getLoop());
    EXPECT_TRUE(CompareRunningAnimation(second, "jump"));
}

TEST_F(Frame, TheCoinBurstAndTheWrongTapCross) {
    BareGame* g = bare({});
    // Counts the sounds made before the burst, so exactly one new entry can be demanded.
    const size_t mark = sounds().size();
    g->ShowParticle(Vec2(300, 200));
    const auto all = sounds();
    ASSERT_EQ(all.size(), mark + 1);
    // rfind with position 0 tests for a prefix; the arguments after the bracket are not compared.
    EXPECT_EQ(all.back().rfind("effect play cat_touch (", 0), 0u) << all.back();
    const auto bursts = findAllByType("ParticleSystemQuad", g);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 999);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(300, 200));

    for (bool grow : {false, true}) {
        SCOPED_TRACE(grow);
        g->showWrongTapCross(Vec2(100, 100), 0.1f, grow);
        Sprite* cross = nullptr;
        for (Node* child : g->getChildrenRef())
            if (auto* s = dynamic_cast<Sprite*>(child); s && s->getFileName() == "cross.png") cross = s;
        ASSERT_NE(cross, nullptr);
        // The layer drops the cross when it ends, and without this reference the later getParent()
        // would read a freed object. The release() at the end of the loop balances it.
        cross->retain();  // looked at after it has gone
        EXPECT_EQ(cross->getLocalZOrder(), 10);
        EXPECT_EQ(cross->getOpacity(), 0);
        // 0.1 s is six frames, plus the first one that counts as 0, so the fade is complete here.
        // A growing cross takes six more to reach scale 1.1; in both forms the next frame removes
        // it.
        step(7);
        if (grow) {
            EXPECT_EQ(cross->getOpacity(), 255);
            step(6);
            EXPECT_NEAR(cross->getScale(), 1.1f, 0.001f);
        }
        step(1);
        EXPECT_EQ(cross->getParent(), nullptr);
        cross->release();
    }
}

}  // namespace
