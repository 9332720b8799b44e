/*
 * Checks how sequences, spawns and repeats share out time among their members, and how they behave
 * when stopped, reversed, cloned or removed while running. Most tests drive a single action on its
 * own node with ActionStepper, whose step count and finish() give the frame on which something
 * happened. The first step runs at time 0 and later ones add 1/60 s, so an action of n frames ends
 * on step n + 1. The last tests use a real scene, because there a callback takes away the node or
 * the action that is being run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionStepper.h"
#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using namespace eng;
using testing_support::ActionStepper;

TEST(Sequence, MemberListsEndAtTheFirstNull) {
    auto* a = DelayTime::create(0.1f);
    auto* b = MoveBy::create(0.2f, Vec2(1, 0));
    auto* c = Hide::create();
    EXPECT_EQ(Sequence::create(a, b, nullptr)->getActionCount(), 2u);
    EXPECT_EQ(Sequence::create(a, b, NULL)->getActionCount(), 2u);
    EXPECT_EQ(Sequence::create(a, b, c)->getActionCount(), 3u);
    EXPECT_EQ(Sequence::create(a)->getActionCount(), 1u);
    EXPECT_EQ(Sequence::create({a, b, c})->getActionCount(), 3u);
    // A null inside a vector ends the list just as the terminator does: c comes after it and is
    // dropped, leaving only a.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{a, nullptr, c})->getActionCount(), 1u);
    // A sequence adds up the durations and a spawn takes the longest. Hide is instant and adds
    // nothing to either.
    EXPECT_DOUBLE_EQ(Sequence::create(a, b, c, nullptr)->getDuration(), double(0.1f) + double(0.2f));
    EXPECT_DOUBLE_EQ(Spawn::create(a, b, c, nullptr)->getDuration(), double(0.2f));
    // These actions were never run, so only the pool holds them. The drain comes last because a, b
    // and c are used up to here.
    AutoreleasePool::getInstance().drain();
}

TEST(Sequence, TheStepEndingAMemberCarriesTheRestIntoTheNext) {
    ActionStepper s;
    std::vector<std::string> events;
    // The text is captured by value because it is gone when mark returns, long before the callback
    // runs. The step number is read at the call.
    auto mark = [&](const std::string& what) {
        return CallFunc::create([&events, &s, what] { events.push_back(what + "@" + std::to_string(s.steps)); });
    };
    s.start(Sequence::create(mark("a"), mark("b"), MoveBy::create(0.025f, Vec2(100, 0)), mark("c"), Hide::create(),
                             MoveBy::create(1.0f, Vec2(0, 60)), mark("d"), nullptr));
    s.step();  // both leading instants run in the first step
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@1"}));
    s.step(2);  // 0.033 s: the first move ends, c and Hide follow, the second move gets 0.0083 s
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@1", "c@3"}));
    EXPECT_EQ(s.node->getPositionX(), 100.0f);
    EXPECT_FALSE(s.node->isVisible());
    // The 0.0083 s carried over move the node 60 * 0.0083 = 0.5 points in the same step.
    EXPECT_NEAR(s.node->getPositionY(), 0.5f, 1e-3);
    // 1.025 s in all: 61.5 frames, so it ends 62 steps after the first.
    EXPECT_EQ(s.finish(), 63);
    EXPECT_EQ(events.back(), "d@63");
    EXPECT_EQ(s.node->getPosition(), Vec2(100, 60));
}

TEST(Sequence, InstantsOnlyRunInOneStep) {
    ActionStepper s;
    int calls = 0;
    s.start(Sequence::create(Place::create(Vec2(3, 4)), Hide::create(), CallFunc::create([&] { ++calls; }), nullptr));
    s.step();
    // Members without duration all finish in the first step, so no further step is needed to end
    // the sequence.
    EXPECT_TRUE(s.action->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.node->getPosition(), Vec2(3, 4));
    EXPECT_FALSE(s.node->isVisible());
}

TEST(Sequence, StopEndsTheRunningMember) {
    ActionStepper s;
    s.start(Sequence::create(DelayTime::create(0.1f), Blink::create(1.0f, 2), nullptr));
    // 8 steps are 0.117 s, of which the delay takes 0.1 s, so the blink is 0.017 s old.
    s.step(8);  // in the blink's first hidden half
    ASSERT_FALSE(s.node->isVisible());
    // The stop has to reach the running member, because only the blink can put back the visibility
    // it changed.
    s.action->stop();
    EXPECT_TRUE(s.node->isVisible());
}

TEST(Spawn, ShorterMembersHoldTheirEnd) {
    ActionStepper s;
    s.start(Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)), RotateBy::create(1.0f, 90), FadeOut::create(0.25f),
                          nullptr));
    // The fade ends at 0.25 s, 15 steps after the first; the move ends at 0.5 s, another 15 later.
    s.step(1 + 15);
    EXPECT_EQ(s.node->getOpacity(), 0);
    s.step(15);
    EXPECT_EQ(s.node->getPositionX(), 50.0f);
    // Once ended, a member writes no more: outside changes stay.
    s.node->setPositionX(7);
    s.node->setOpacity(99);
    EXPECT_EQ(s.finish(), 61);
    EXPECT_EQ(s.node->getPositionX(), 7.0f);
    EXPECT_EQ(s.node->getOpacity(), 99);
    EXPECT_EQ(s.node->getRotation(), 90.0f);
}

TEST(Repeat, RunsNTimesAndCarriesTheRemainder) {
    {
        ActionStepper s;
        std::vector<int> at;
        s.start(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { at.push_back(s.steps); }),
                                                nullptr),
                               3));
        // Each run takes 6 steps, so the calls fall on steps 7, 13 and 19, and the last call is
        // also the end.
        EXPECT_EQ(s.finish(), 19);
        EXPECT_EQ(at, (std::vector<int>{7, 13, 19}));
    }
    {
        ActionStepper s;
        s.start(Repeat::create(MoveBy::create(0.025f, Vec2(10, 0)), 4));
        // The 0.0083 s left over are a third of a 0.025 s run, hence 10 + 10/3. Dropping the
        // remainder would lose time on each run and end later than 7 steps.
        s.step(3);  // 0.033 s: run 1 ended, run 2 is 0.0083 s in
        EXPECT_NEAR(s.node->getPositionX(), 10.0f + 10.0f / 3.0f, 1e-3);
        EXPECT_EQ(s.finish(), 1 + 6);  // 0.1 s
        EXPECT_EQ(s.node->getPositionX(), 40.0f);
    }
}

TEST(Repeat, CountsUpToTheLargestUnsigned) {
    ActionStepper s;
    // This is the largest 32-bit unsigned value; a signed or narrower counter would turn it into a
    // negative or small number of runs.
    auto* r = Repeat::create(DelayTime::create(0.1f), 4294967295u);
    EXPECT_EQ(r->getTimes(), 4294967295ull);
    EXPECT_DOUBLE_EQ(r->getDuration(), 4294967295.0 * double(0.1f));
    s.start(r);
    s.step(1 + 60);
    EXPECT_EQ(r->getCompletedRuns(), 10u);
    // 6000 steps of 6 per run add 1000 runs to the 10 already made.
    s.step(6000);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->getCompletedRuns(), 1010u);
}

TEST(RepeatForever, NeverCompletesAndKeepsTime) {
    ActionStepper s;
    int calls = 0;
    s.start(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; }), nullptr)));
    s.step(1 + 60);
    EXPECT_EQ(calls, 20);
    // 36000 steps at 3 per pass are 12000 more calls. An error carried over from pass to pass
    // would show in a count this large.
    s.step(60 * 60 * 10);  // ten minutes
    EXPECT_FALSE(s.action->isDone());
    EXPECT_EQ(calls, 20 + 20 * 60 * 10);
}

TEST(RepeatForever, StoppedBlinkRestoresVisibility) {
    ActionStepper s;
    s.start(RepeatForever::create(Blink::create(0.5f, 1)));
    // 40 steps are 0.667 s, so the second run, begun at 0.5 s, is still within its hidden first
    // 0.25 s.
    s.step(1 + 40);  // second run, first half
    EXPECT_FALSE(s.node->isVisible());
    s.action->stop();
    EXPECT_TRUE(s.node->isVisible());
}

TEST(Reverse, RunningAnActionAndItsReverseReturnsToTheStart) {
    struct Case { std::string name; std::function<FiniteTimeAction*()> make; };
    // The cases hold functions, so that an action is created only when its turn comes.
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0.3f, Vec2(40, -20)); }},
        {"JumpBy", [] { return JumpBy::create(0.3f, Vec2(40, 0), 30, 2); }},
        {"BezierBy", [] { return BezierBy::create(0.3f, BezierConfig{Vec2(0, 50), Vec2(30, 50), Vec2(40, 10)}); }},
        {"RotateBy", [] { return RotateBy::create(0.3f, -360); }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 2.0f, 0.5f); }},
        {"FadeOut", [] { return FadeOut::create(0.3f); }},
        {"Hide", [] { return Hide::create(); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(5, 5)), RotateBy::create(0.1f, 30),
                                                  nullptr); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(5, 5)), ScaleBy::create(0.1f, 3), nullptr); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(0, 7)), 3); }},
        {"Eased", [] { return EaseBackOut::create(MoveBy::create(0.3f, Vec2(30, 0))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionStepper s;
        s.node->setPosition(10, 20);
        FiniteTimeAction* forward = c.make();
        // The reverse is made before the forward action has run, so it must follow from the
        // parameters alone and not from a recorded start.
        FiniteTimeAction* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        s.start(Sequence::create(forward, back, nullptr));
        s.finish();
        // All the properties are compared in each case, which also catches a reverse that disturbs
        // one it should leave alone.
        EXPECT_NEAR(s.node->getPositionX(), 10.0f, 1e-3);
        EXPECT_NEAR(s.node->getPositionY(), 20.0f, 1e-3);
        EXPECT_NEAR(s.node->getRotation(), 0.0f, 1e-3);
        EXPECT_NEAR(s.node->getScaleX(), 1.0f, 1e-5);
        EXPECT_NEAR(s.node->getScaleY(), 1.0f, 1e-5);
        EXPECT_EQ(s.node->getOpacity(), 255);
        EXPECT_TRUE(s.node->isVisible());
    }
    // A MoveTo does not know where it came from and has no reverse, so a sequence containing one
    // has none either.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()), nullptr)->reverse(), nullptr);
    AutoreleasePool::getInstance().drain();
}

TEST(Clone, ACloneRunsLikeTheOriginal) {
    auto* original = Sequence::create(
        Spawn::create(JumpBy::create(0.4f, Vec2(30, 0), 20, 2), FadeTo::create(0.2f, 100), nullptr),
        Repeat::create(EaseSineOut::create(RotateBy::create(0.1f, 15)), 2), nullptr);
    // Keeps the original alive until the clone has been made and both have finished; the release
    // at the end pairs with it.
    original->retain();
    ActionStepper a, b;
    a.start(original);
    a.step(20);  // the clone is independent of the original's progress
    // Cloned after 20 steps of the original. If progress were copied too, the step counts compared
    // below would differ.
    b.start(original->clone());
    a.finish();
    b.finish();
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.node->getPosition(), b.node->getPosition());
    EXPECT_EQ(a.node->getOpacity(), b.node->getOpacity());
    // Two runs of 15 degrees. Comparing only the two nodes would also pass if both had stopped
    // short in the same way.
    EXPECT_EQ(a.node->getRotation(), 30.0f);
    EXPECT_EQ(b.node->getRotation(), 30.0f);
    original->release();
}

// Runs actions through the engine's frame loop, where a node or action can be removed in the
// middle of the pass over it.
class CompositePass : public testing_support::EngineFixture {};

TEST_F(CompositePass, RemoveSelfEndsItsOwnSequence) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    bool after = false;
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; }), nullptr));
    // The 0.05 s delay ends 3 steps after the first. The node is removed in that step, and the
    // callback behind it must not run although it is instant.
    step(1 + 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);
    // Further frames after the removal, in case the pass still holds something of the removed
    // node.
    step(2);
}

TEST_F(CompositePass, ACallbackStoppingItsOwnSequenceEndsIt) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { ++calls; node->stopAllActions(); }),
        MoveBy::create(0.1f, Vec2(10, 0)), nullptr)));
    // 20 steps reach 0.317 s. Had the loop gone on, it would have called again at 0.3 s and moved
    // the node by 10 in between, so one call and x at 0 show that it ended.
    step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}
