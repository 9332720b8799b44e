/*
 * Runs the custom actions on nodes of a live scene and checks on which frame they take effect. The
 * fixture sets up the scene and a layer; a test attaches a node, starts an action and moves time
 * on with step(). The first step starts an action at time zero, and a frame lasts 1/60 s, so
 * something that takes d seconds is done at frame 1 + 60 * d. That gives the 16, 31, 61 and 121
 * found below.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "core/AddAnimation.h"
#include "core/FShake.h"
#include "core/ImageChange.h"
#include "core/MusicTo.h"
#include "core/SetAnimation.h"
#include "core/SoundAction.h"
#include "core/TagChange.h"
#include "core/ZorderGlobal.h"
#include "core/ZorderLocal.h"
#include "engine/core/Layer.h"
#include "engine/skeleton/SkeletonBuilder.h"

using namespace eng;
using namespace testing_support;

namespace {

class CustomActions : public GameFixture {
protected:
    // The order is needed: the base set-up comes first, and a scene must be running before
    // getRunningScene() can take the layer.
    void SetUp() override {
        GameFixture::SetUp();
        runEmptyScene();
        layer = Layer::create();
        Director::getInstance()->getRunningScene()->addChild(layer);
    }

    Node* addNode() {
        Node* n = Node::create();
        layer->addChild(n);
        return n;
    }

    // Has a 1 s "idle" and a 0.5 s "walk" but starts neither, so its tracks are empty when a test
    // receives it.
    SkeletonAnimation* makeCat() {
        SkeletonBuilder b;
        b.bone("root");
        b.animation("idle", 1.0f);
        b.animation("walk", 0.5f);
        SkeletonAnimation* s = SkeletonAnimation::createWithData(b.build(), true);
        layer->addChild(s);
        return s;
    }

    // A track with nothing on it yields an empty name, which lets a caller compare names without a
    // null check.
    static std::string currentName(SkeletonAnimation* s, int track = 0) {
        TrackEntry* e = s->getCurrent(track);
        return e ? e->getAnimation()->getName() : "";
    }

    // Frames stepped until pred holds (after the step), -1 if not within max.
    template <class Pred>
    int framesUntil(Pred pred, int max) {
        // Steps before it asks, so a condition that already held at the call is reported as 1, not
        // 0.
        for (int f = 1; f <= max; ++f) {
            step(1);
            if (pred()) return f;
        }
        return -1;
    }

    Layer* layer = nullptr;
};

TEST_F(CustomActions, SoundPlaysForItsOwnStretchAndIsSilentAfter) {
    struct Case {
        const char* what;
        int loop;
        int removeAfterFrames;  // 0: let the sequence run
        int stopFrame;          // frame counted from the first action step
    };
    // The 2 s sound starts at frame 1 and must end at 1 + 120 = 121. The 1 s wait then runs until
    // 181, within the 200 frames stepped, so no action is left at the end. The early case is cut
    // at 61, one second in.
    const Case cases[] = {
        {"looping, 2 s then a wait of 1 s", 1, 0, 121},
        {"one-shot, same length", 0, 0, 121},
        {"removed early at 1 s", 1, 61, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the sounds heard so far and restarts the effect numbering, as each case expects a
        // single entry with id=1.
        AudioEngine::getInstance().reset();
        Node* n = addNode();
        auto* sound = SoundAction::create("shower.mp3", 2.0f, c.loop);
        // Creating the action plays nothing. The id stays 0 until the first step starts the
        // effect.
        EXPECT_EQ(sound->getEffectId(), 0u);
        EXPECT_EQ(sound->getFileName(), "shower.mp3");
        n->runAction(Sequence::create(sound, DelayTime::create(1.0f)));

        step(1);
        ASSERT_EQ(sounds().size(), 1u);
        const std::string play = std::string("effect play shower.mp3 loop=") + (c.loop ? "1" : "0") + " id=1";
        EXPECT_EQ(sounds()[0], play);
        EXPECT_EQ(sound->getEffectId(), 1u);

        for (int frame = 2; frame <= 200; ++frame) {
            // On the removal frame the stop takes the place of the step, so the effect has to end
            // through stopAllActions() itself and not through a later update.
            if (c.removeAfterFrames && frame == c.removeAfterFrames) n->stopAllActions();
            else step(1);
            const bool stopped = sounds().size() >= 2;
            // The two branches pin the end to one frame: not stopped on any frame before it,
            // stopped on it.
            if (frame < c.stopFrame) {
                ASSERT_FALSE(stopped) << "frame " << frame;
            } else if (frame == c.stopFrame) {
                ASSERT_TRUE(stopped) << "frame " << frame;
            }
        }
        // The loop has run well past the end by now, so an exact list also rules out a second
        // stop.
        EXPECT_EQ(sounds(), (std::vector<std::string>{play, "effect stop 1"}));
        EXPECT_TRUE(AudioEngine::getInstance().getPlayingEffects().empty());
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(CustomActions, SoundCloneAndReverseKeepFileLengthAndLoop) {
    auto* sound = SoundAction::create("a.mp3", 1.5f, 1);
    // The original is not run by a node, so nothing else would keep it alive across the steps
    // below. The release() at the end pairs with this.
    sound->retain();
    for (bool reversed : {false, true}) {
        SoundAction* copy = reversed ? sound->reverse() : sound->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getFileName(), "a.mp3");
        EXPECT_DOUBLE_EQ(copy->getDuration(), 1.5);
        Node* n = addNode();
        n->runAction(copy);
        step(1);
        // The id at the end of the line is left out, because it depends on how many effects were
        // played before.
        EXPECT_NE(sounds().back().find("effect play a.mp3 loop=1"), std::string::npos);
        n->removeFromParent();
    }
    sound->release();
}

TEST_F(CustomActions, PictureChangesWithTheNextActionAfterTheDelay) {
    Sprite* sprite = Sprite::create("before.png");
    layer->addChild(sprite);
    // Loading the picture beforehand gives a pointer to compare with. It matches later because the
    // action takes its texture from the same cache.
    Texture2D* after = Director::getInstance()->getTextureCache()->addImage("after.png");
    int nextRanAt = -1, frame = 0;
    // frame is captured by reference, so the callback notes the frame it runs in and not the one
    // in which it was created.
    sprite->runAction(Sequence::create(ImageChange::create("after.png", 0.5f),
                                       CallFunc::create([&] { nextRanAt = frame; })));

    int changedAt = -1;
    for (frame = 1; frame <= 60; ++frame) {
        step(1);
        if (changedAt < 0 && sprite->getTexture() == after) changedAt = frame;
    }
    // First step at frame 1; 0.5 s later is 30 frames on.
    EXPECT_EQ(changedAt, 31);
    // The same frame as the change: the next action must not start a frame late.
    EXPECT_EQ(nextRanAt, 31);
    EXPECT_EQ(sprite->getTexture(), after);  // kept afterwards
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    auto* copy = ImageChange::create("x.png", 0.25f)->clone();
    EXPECT_EQ(copy->getFileName(), "x.png");
    EXPECT_DOUBLE_EQ(copy->getDuration(), 0.25);
}

TEST_F(CustomActions, ShakeEndsExactlyWhereItStarted) {
    struct Case {
        const char* what;
        int stopAtFrame;  // 0: runs out
    };
    for (const Case& c : {Case{"runs its second", 0}, Case{"removed half way", 30}}) {
        SCOPED_TRACE(c.what);
        Node* n = addNode();
        // Fractions that a float cannot hold exactly. Adding and removing offsets over 60 frames
        // could leave a small rounding error, which the exact comparison at the end would catch.
        const Vec2 start(100.3f, 200.7f);
        n->setPosition(start);
        n->runAction(FShake::actionWithDuration(1.0f, 5.0f));
        // First step: rand 0 gives the low end, 2^30 the middle.
        RandomSource::getInstance().queueRand(0, 1 << 30);
        step(1);
        // The first queued number goes to x and the second to y. With a strength of 5 the range is
        // -5 to 5, so 0 gives -5 and the middle value gives 0.
        EXPECT_FLOAT_EQ(n->getPositionX(), start.x - 5.0f);
        EXPECT_FLOAT_EQ(n->getPositionY(), start.y);

        bool moved = false;
        for (int f = 2; f <= 61; ++f) {
            // Stops without a further step, so the node must be put back by the stop itself.
            if (f == c.stopAtFrame) {
                n->stopAllActions();
                break;
            }
            step(1);
            // Frame 61 is where the 1 s shake ends and the node is back at its start, so it is
            // left out of the movement check.
            if (f < 61) {
                const Vec2 d = n->getPosition() - start;
                moved = moved || d.x != 0 || d.y != 0;
                ASSERT_LE(std::max(std::abs(d.x), std::abs(d.y)), 5.0f + 1e-3f) << "frame " << f;
            }
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(n->getPosition(), start);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(CustomActions, ShakeKeepsAMoveMadeMeanwhile) {
    Node* n = addNode();
    n->setPosition(10, 10);
    n->runAction(FShake::actionWithDuration(0.5f, 3.0f, 1.0f));
    step(10);
    // Moves the node while the shake has it displaced. The shake may take back just its own
    // offset: 10 + 50 = 60 is expected, where writing back a remembered start would give 10. It
    // lasts until frame 31, and 40 frames are stepped.
    n->setPosition(n->getPosition() + Vec2(50, 0));
    step(30);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 1e-4f);
    EXPECT_NEAR(n->getPositionY(), 10.0f, 1e-4f);
}

TEST_F(CustomActions, AnimationActionsStartOrQueueAtTheirPoint) {
    SkeletonAnimation* cat = makeCat();
    // Empty track: the queued animation starts at once.
    cat->runAction(AddAnimation::create(cat, "walk", true, 0));
    step(1);
    EXPECT_EQ(currentName(cat), "walk");

    // Busy track: it waits behind the current entry.
    cat->setAnimation(0, "idle", false);
    cat->runAction(AddAnimation::create(cat, "walk", false, 0));
    step(1);
    // "idle" lasts 1 s and one frame has passed, so it must still be current, with "walk" linked
    // behind it.
    EXPECT_EQ(currentName(cat), "idle");
    ASSERT_NE(cat->getCurrent(0)->getNext(), nullptr);
    EXPECT_EQ(cat->getCurrent(0)->getNext()->getAnimation()->getName(), "walk");

    // SetAnimation replaces, on its track, when the sequence reaches it.
    Node* driver = addNode();
    // The sequence runs on another node, so the action must work on the skeleton it was given and
    // not on the node that runs it.
    driver->runAction(Sequence::create(DelayTime::create(0.25f), SetAnimation::create(cat, "walk", true, 1), nullptr));
    const int at = framesUntil([&] { return currentName(cat, 1) == "walk"; }, 60);
    EXPECT_EQ(at, 16);
    EXPECT_TRUE(cat->getCurrent(1)->getLoop());
}

TEST_F(CustomActions, TagAndZOrderChangeWhereTheyStandInASequence) {
    Node* n = addNode();
    n->setTag(1);
    n->runAction(Sequence::create(DelayTime::create(0.5f), TagChange::create(77), ZorderLocal::create(9),
                                  ZorderGlobal::create(3), DelayTime::create(0.5f)));
    const int at = framesUntil([&] { return n->getTag() == 77; }, 120);
    // The wait ends at 1 + 30. The three changes take no time and run in that same step, so their
    // results can be read together.
    EXPECT_EQ(at, 31);
    EXPECT_EQ(n->getLocalZOrder(), 9);
    EXPECT_FLOAT_EQ(n->getGlobalZOrder(), 3.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // the last wait still runs
}

TEST_F(CustomActions, VolumeFadesFromWhatTheTrackHasAtTheStart) {
    MusicTo::setTrackVolume(4, 0.5f);
    Node* n = addNode();
    n->runAction(MusicTo::create(1.0f, 0.1f, 4));
    MusicTo::setTrackVolume(4, 0.9f);  // after the start: not read
    step(1 + 30);
    // Halfway from 0.5 to 0.1 is 0.3. Had the fade started from the later 0.9, this would be 0.5.
    EXPECT_NEAR(MusicTo::getTrackVolume(4), 0.3f, 1e-5f);
    step(30);
    EXPECT_FLOAT_EQ(MusicTo::getTrackVolume(4), 0.1f);
    EXPECT_FLOAT_EQ(MusicTo::getTrackVolume(5), 1.0f);  // untouched track
}

}  // namespace
