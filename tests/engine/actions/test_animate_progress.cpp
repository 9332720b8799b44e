/*
 * Runs frame animations on a sprite and countdowns on a progress bar through the engine's own
 * frame loop, then reads the shown frame or the percentage after a counted number of steps. The
 * first step after runAction starts an action at time 0 and each later one adds 1/60 s, so step(1
 * + n) stands for n/60 s. The fixture creates three frames and a separate still one, and holds
 * references to them because tests reuse them long after they were created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ProgressActions.h"
#include "engine/ui/ProgressTimer.h"

using namespace eng;

namespace {

class AnimateAndProgress : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
        for (int i = 0; i < 3; ++i) {
            frames.push_back(SpriteFrame::create("frame.png", Rect(10.0f * i, 0, 10, 10)));
        }
        sprite = Sprite::createWithSpriteFrame(SpriteFrame::create("still.png", Rect(0, 0, 10, 10)));
        original = sprite->getSpriteFrame();
        scene->addChild(sprite);
        // This must happen before the first step, whose pool drain would otherwise free frames
        // that only the plain pointer vector still names.
        for (SpriteFrame* f : frames) keep.pushBack(f);
        keep.pushBack(original);
    }
    // Compares pointers, not contents: 0 to 2 for the animation's frames, -2 for the still picture
    // and -1 for anything else.
    int shownIndex() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i]) return static_cast<int>(i);
        return sprite->getSpriteFrame() == original ? -2 : -1;
    }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    SpriteFrame* original = nullptr;
    std::vector<SpriteFrame*> frames;
    RefVector<SpriteFrame> keep;  // frames outlive the frame's pool drain
};

}  // namespace

TEST_F(AnimateAndProgress, FrameKShowsFromKTimesTheDelayOverAllLoops) {
    auto* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    auto* animate = Animate::create(animation);
    // The delay is stored as a float, so the expected value widens 0.1f; six times the double 0.1
    // would differ slightly.
    EXPECT_DOUBLE_EQ(animate->getDuration(), 6 * double(0.1f));
    sprite->runAction(animate);
    // Steps after the first (t = 0) at which the expected frame is on.
    struct Check { int after; int frame; };
    // Each frame lasts 6 steps, so after 18 steps the second loop begins with frame 0 again, and
    // after 35 its last frame is still on.
    const Check checks[] = {{0, 0}, {5, 0}, {6, 1}, {12, 2}, {17, 2}, {18, 0}, {24, 1}, {30, 2}, {35, 2}};
    // Starting at -1 makes the first round step 0 - (-1) = 1, the step at time 0.
    int done = -1;
    for (const Check& c : checks) {
        step(c.after - done);
        done = c.after;
        EXPECT_EQ(shownIndex(), c.frame) << "after " << c.after;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    step(1);  // 0.6 s: the end, the last frame stays
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shownIndex(), 2);
}

TEST_F(AnimateAndProgress, OriginalFrameComesBackOnlyWhenAsked) {
    struct Case { bool restore; bool stopEarly; int expected; };
    // Stopping after 8 steps, at 0.133 s, leaves frame 1, or the still picture when restoring is
    // on. Without a stop the last frame, 2, remains.
    const Case cases[] = {{false, false, 2}, {true, false, -2}, {true, true, -2}, {false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "restore " << c.restore << " stop early " << c.stopEarly);
        // The previous case may have left another frame on, and the running animation takes the
        // frame it finds as the original.
        sprite->setSpriteFrame(original);
        auto* animation = Animation::createWithSpriteFrames(frames, 0.1f);
        EXPECT_FALSE(animation->getRestoreOriginalFrame());
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(animation));
        if (c.stopEarly) {
            step(1 + 8);
            sprite->stopAllActions();
        } else {
            step(1 + 18);
        }
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(shownIndex(), c.expected);
    }
}

TEST_F(AnimateAndProgress, RepeatedWaitAndAnimationKeepsLooping) {
    auto* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    // One pass takes 0.05 s of waiting and 0.3 s of frames, 21 steps in all.
    sprite->runAction(Repeat::create(Sequence::create(DelayTime::create(0.05f), Animate::create(animation), nullptr),
                                     4294967295u));
    step(1 + 3);
    EXPECT_EQ(shownIndex(), 0);
    step(18);  // 0.35 s: the first pass ended at 0.35, the second pass waits
    EXPECT_EQ(shownIndex(), 2);
    // 30 steps after the start is 0.5 s. Less the first pass of 0.35 s and the second wait of 0.05
    // s, that is 0.1 s into the frames, where frame 1 begins.
    step(3 + 6);  // 0.5 s: the second pass, frame 1
    EXPECT_EQ(shownIndex(), 1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateAndProgress, FrameFromAPictureFileTakesTheWholePicture) {
    // The size must be known before the frame is made from the file, because the frame's rectangle
    // is taken from it.
    PictureSizes::getInstance().set("smell_1.png", 37, 21);
    auto* animation = Animation::create();
    animation->addSpriteFrameWithFile("smell_1.png");
    ASSERT_EQ(animation->getFrames().size(), 1u);
    EXPECT_EQ(animation->getFrames().at(0)->getRect(), Rect(0, 0, 37, 21));
}

TEST_F(AnimateAndProgress, AnimateOnAPlainNodeOnlyLogs) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)));
    // Longer than the 0.3 s of the animation: the action still runs its time and is removed,
    // although it has nothing to show.
    step(40);
    EXPECT_TRUE(logged("not a sprite"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateAndProgress, ProgressToRunsFromTheBarsValueAndEndsExactly) {
    struct Case { float start, to, half; };
    const Case cases[] = {{100, 0, 50}, {0, 100, 50}, {30, 90, 60}, {100, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto* bar = ProgressTimer::create(Sprite::create());
        scene->addChild(bar);
        bar->setPercentage(c.start);
        bar->runAction(ProgressTo::create(1.0f, c.to));
        step(1 + 30);
        EXPECT_NEAR(bar->getPercentage(), c.half, 1e-3);
        step(30);
        EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
        // Compared exactly, unlike the halfway value: the end must be the target itself and not a
        // rounded sum.
        EXPECT_EQ(bar->getPercentage(), c.to);
    }
}

TEST_F(AnimateAndProgress, ProgressFromToWritesEveryStepAndTheNewestActionGoverns) {
    auto* bar = ProgressTimer::create(Sprite::create());
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(2.0f, 100, 0));
    step(1 + 60);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 1e-3);
    // The action works out its value from the elapsed time, not from the bar, so an outside change
    // has no lasting effect.
    bar->setPercentage(90);  // lasts until the next step only
    EXPECT_EQ(bar->getPercentage(), 90.0f);
    step(1);
    // 100 points in 2 s are 100/120 a step, so the bar goes from 50 to about 49.17.
    EXPECT_NEAR(bar->getPercentage(), 50.0f - 100.0f / 120.0f, 1e-3);
    // A newer countdown started on the bar writes after the older one.
    bar->runAction(ProgressFromTo::create(1.0f, 100, 0));
    // In this step the older countdown writes about 48.3 and the newer one then writes its
    // starting value, 100, which is what remains.
    step(1);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    step(60);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
}
