/*
 * Checks how timed actions change a node, frame by frame. An action is started on the stepper's
 * node, then either stepped through frames or sent straight to a fraction of its duration with
 * update(), and the node's state is compared. The first step shows fraction 0 and later ones
 * advance the clock, so a one-second action takes 61 steps. Interpolated values get a tolerance,
 * while end values are mostly compared exactly, because actions must land on their end without
 * rounding error. The last test drives an action through the scene and its frame loop instead.
 */
#include <gtest/gtest.h>

#include <cmath>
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

// Taken from the stepper, so actions stepped by hand keep the same clock as those it drives.
constexpr float kDt = ActionStepper::kFrame;

// Partial frames round up: 0.11 s is 6.6 frames and takes 7. Float noise must not cost a frame:
// 0.1f is slightly above 0.1, yet 6 steps have to be enough. Zero and negative durations end
// within the first step.
TEST(ActionStep, CompletesCeilOfSixtyTimesDurationStepsAfterTheFirst) {
    struct Case { float duration; int stepsAfterFirst; };
    const Case cases[] = {{0.0f, 0}, {-2.0f, 0}, {1.0f / 60.0f, 1}, {0.05f, 3}, {0.1f, 6},
                          {0.11f, 7}, {0.5f, 30}, {1.0f, 60}, {2.5f, 150}, {5.0f, 300}};
    for (const Case& c : cases) {
        ActionStepper s;
        s.start(MoveBy::create(c.duration, Vec2(60, 0)));
        const int first = 1;
        EXPECT_EQ(s.finish(), first + c.stepsAfterFirst) << "duration " << c.duration;
        EXPECT_EQ(s.node->getPositionX(), 60.0f) << "duration " << c.duration;
    }
}

// With 60 units in one second, each frame after the first adds 1. After 31 steps 30 frames have
// elapsed, hence x = 30.
TEST(ActionStep, FirstStepAppliesTheStartThenTimeAdvances) {
    ActionStepper s;
    s.start(MoveBy::create(1.0f, Vec2(60, 0)));
    s.step();
    EXPECT_EQ(s.node->getPositionX(), 0.0f);
    s.step();
    EXPECT_NEAR(s.node->getPositionX(), 1.0f, 1e-4);
    s.step(29);
    EXPECT_NEAR(s.node->getPositionX(), 30.0f, 1e-3);
}

// 0.7 s and the uneven start values make a sum of per-frame changes drift, so exact equality holds
// only if the last step sets the end value itself.
TEST(ActionStep, ExactEndsForEveryKind) {
    struct Case {
        std::string name;
        std::function<void(Node*)> setup;
        // Creates the action when its case runs, not while the table is being built.
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    const Vec2 start(13.7f, -2.1f);
    // Relative kinds expect the result of the same float sum, such as 33.3f + 47.9f, not a rounded
    // literal. ScaleBy multiplies per axis: 0.5 * 3 = 1.5 and 2 * 0.5 = 1. FadeTo's 0.001 s is
    // shorter than a frame.
    const std::vector<Case> cases = {
        {"MoveTo", [&](Node* n) { n->setPosition(start); }, [] { return MoveTo::create(0.7f, Vec2(100.3f, 48)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.3f, 48)); }},
        {"MoveBy", [&](Node* n) { n->setPosition(start); }, [] { return MoveBy::create(0.7f, Vec2(10.1f, 3)); },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), start + Vec2(10.1f, 3)); }},
        {"JumpTo", [&](Node* n) { n->setPosition(start); },
         [] { return JumpTo::create(0.7f, Vec2(-40.2f, 48), 80, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-40.2f, 48)); }},
        {"JumpBy", [&](Node* n) { n->setPosition(start); }, [] { return JumpBy::create(0.7f, Vec2(100, 20), 50, 2); },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), start + Vec2(100, 20)); }},
        {"BezierTo", [&](Node* n) { n->setPosition(start); },
         [] { return BezierTo::create(0.7f, BezierConfig{Vec2(0, 300), Vec2(200, -50), Vec2(512.5f, 384.25f)}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(512.5f, 384.25f)); }},
        {"BezierBy", [&](Node* n) { n->setPosition(start); },
         [] { return BezierBy::create(0.7f, BezierConfig{Vec2(0, 468), Vec2(-300, -384), Vec2(-1100, 200)}); },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), start + Vec2(-1100, 200)); }},
        {"RotateBy", [](Node* n) { n->setRotation(33.3f); }, [] { return RotateBy::create(0.7f, 47.9f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 33.3f + 47.9f); }},
        {"RotateTo", [](Node* n) { n->setRotation(370.0f); }, [] { return RotateTo::create(0.7f, 10.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.3f); }},
        {"ScaleTo", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(0.7f, 1.1f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.1f); EXPECT_EQ(n->getScaleY(), 1.1f); }},
        {"ScaleTo xy", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(0.7f, -1.0f, 0.85f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), -1.0f); EXPECT_EQ(n->getScaleY(), 0.85f); }},
        {"ScaleBy", [](Node* n) { n->setScale(0.5f, 2.0f); }, [] { return ScaleBy::create(0.7f, 3.0f, 0.5f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.5f); EXPECT_EQ(n->getScaleY(), 1.0f); }},
        {"FadeIn", [](Node* n) { n->setOpacity(3); }, [] { return FadeIn::create(0.7f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node* n) { n->setOpacity(254); }, [] { return FadeOut::create(0.7f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [](Node* n) { n->setOpacity(10); }, [] { return FadeTo::create(0.001f, 150); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B(0, 255, 10)); }, [] { return TintTo::create(0.7f, 28, 27, 31); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(28, 27, 31)); }},
        {"Place", [](Node*) {}, [] { return Place::create(Vec2(50000, 9999)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50000, 9999)); }},
        {"Hide", [](Node*) {}, [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionStepper s;
        // Must come before the start: relative kinds end on this state plus their change.
        c.setup(s.node);
        FiniteTimeAction* a = c.make();
        s.start(a);
        s.finish();
        EXPECT_TRUE(s.action->isDone());
        c.check(s.node);
    }
}

// With no duration there is no frame at fraction 0: the end scale is there after one step.
TEST(ActionStep, DurationZeroScaleActsInItsFirstStep) {
    ActionStepper s;
    s.start(ScaleTo::create(0.0f, 2.5f, 0.5f));
    s.step();
    EXPECT_TRUE(s.action->isDone());
    EXPECT_EQ(s.node->getScaleX(), 2.5f);
    EXPECT_EQ(s.node->getScaleY(), 0.5f);
}

// The arc is added to the straight path. At 1/6, halfway through the first of three jumps, x = 10
// + 60/6 = 20 and y = 20 + 30/6 + 50 = 75. At 1/3 the arc is back to 0, leaving y = 20 + 10 = 30.
TEST(ActionStep, JumpArcsAddHeightPerJump) {
    ActionStepper s;
    s.node->setPosition(10, 20);
    auto* jump = JumpBy::create(1.0f, Vec2(60, 30), 50, 3);
    s.start(jump);
    jump->update(1.0f / 6.0f);  // the top of the first arc
    EXPECT_NEAR(s.node->getPositionX(), 20.0f, 1e-4);
    EXPECT_NEAR(s.node->getPositionY(), 20.0f + 5.0f + 50.0f, 1e-4);
    jump->update(1.0f / 3.0f);  // the first landing
    EXPECT_NEAR(s.node->getPositionY(), 30.0f, 1e-4);
}

// Moves must add their change to the current position rather than write an absolute one, or one
// would erase the other. Expected: x = 100 + 60 + 5 and y = 100 - 30 + 7.
TEST(MoveStacking, TwoMovesAndAnOutsideChangeAddUp) {
    Node* node = Node::create();
    // Node and actions are held by hand here, as no scene or stepper owns them during the loop.
    node->retain();
    node->setPosition(100, 100);
    auto* a = MoveBy::create(1.0f, Vec2(60, 0));
    auto* b = MoveBy::create(0.5f, Vec2(0, -30));
    a->retain();
    b->retain();
    a->startWithTarget(node);
    b->startWithTarget(node);
    for (int i = 0; i < 61; ++i) {
        if (i == 20) node->setPosition(node->getPosition() + Vec2(5, 7));
        a->step(kDt);
        // The half-second move is done after 31 of the 61 steps and must not be stepped further.
        if (!b->isDone()) b->step(kDt);
    }
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_NEAR(node->getPositionX(), 165.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 77.0f, 1e-3);
    a->release();
    b->release();
    node->release();
    // Drained after the releases above, so objects from this test don't linger into the next one.
    AutoreleasePool::getInstance().drain();
}

// An absolute target is reached as travel from the start, so pushes from outside survive: (300.5,
// 48) pushed by (0, 10) and (-2, 0) ends on (298.5, 58). These values are exact in float, which
// permits the equality check.
TEST(MoveStacking, MoveToEndsOnItsPointPlusOutsideDisplacement) {
    struct Case { std::function<FiniteTimeAction*()> make; Vec2 end; };
    const Case cases[] = {
        {[] { return MoveTo::create(0.5f, Vec2(300.5f, 48)); }, Vec2(300.5f, 48)},
        {[] { return JumpTo::create(0.5f, Vec2(300.5f, 48), 40, 2); }, Vec2(300.5f, 48)},
        {[] { return BezierTo::create(0.5f, BezierConfig{Vec2(0, 100), Vec2(100, 100), Vec2(300.5f, 48)}); },
         Vec2(300.5f, 48)},
    };
    for (const Case& c : cases) {
        ActionStepper s;
        s.node->setPosition(0, 0);
        s.start(c.make());
        s.step(10);
        s.node->setPosition(s.node->getPosition() + Vec2(0, 10));
        s.step(5);
        s.node->setPosition(s.node->getPosition() + Vec2(-2, 0));
        s.finish();
        EXPECT_EQ(s.node->getPosition(), c.end + Vec2(-2, 10));
    }
}

// At 0.5 s the lift has reached y = 50, the place resets it to 0, and the lift's second half adds
// 50 again. The lift has to step before the sequence: the other way round, its change in the
// place's frame would survive the reset and y would end near 51.67.
TEST(MoveStacking, PlaceInsideASequenceCountsAsAnOutsideChange) {
    ActionStepper s;
    auto* lift = MoveBy::create(1.0f, Vec2(0, 100));
    auto* hop = Sequence::create(DelayTime::create(0.5f), Place::create(Vec2(500, 0)), nullptr);
    lift->retain();
    s.start(hop);
    lift->startWithTarget(s.node);
    for (int i = 0; i < 61; ++i) {
        lift->step(kDt);
        s.step();
    }
    EXPECT_NEAR(s.node->getPositionX(), 500.0f, 1e-4);
    EXPECT_NEAR(s.node->getPositionY(), 50.0f, 0.01);  // the place reset y to 0 halfway
    lift->release();
}

// The start is reduced modulo 360 keeping its sign, so 720 reads 0 and -190 stays. A difference
// beyond 180 either way is then turned around: from -190 to 0 is +190, so it goes -170 and is at
// -275 halfway. Exactly half a turn keeps its direction: 540 becomes 180 and falls through 90,
// while 0 to 180 rises through 90.
TEST(RotateTo, TurnsTheShorterWayFromTheStartModulo360) {
    struct Case { float start, target, first, half; };
    const Case cases[] = {
        {350, 10, 350, 360},   {10, 350, 10, 0},      {-190, 0, -190, -275}, {720, 90, 0, 45},
        {-30, 200, -30, -95}, {540, 0, 180, 90},     {-720, -45, 0, -22.5f}, {0, 180, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ActionStepper s;
        s.node->setRotation(c.start);
        auto* r = RotateTo::create(1.0f, c.target);
        s.start(r);
        s.step();
        EXPECT_FLOAT_EQ(s.node->getRotation(), c.first);
        r->update(0.5f);
        EXPECT_FLOAT_EQ(s.node->getRotation(), c.half);
        s.finish();
        // The end is the target as given, not the equivalent angle reached by turning: 350 to 10
        // passes 360 but finishes on 10, not 370.
        EXPECT_EQ(s.node->getRotation(), c.target);
    }
}

// The blended value is truncated, not the change: 200 to 100 at 0.255 gives 174.5 and so 174,
// whereas cutting the change of 25.5 to 25 would give 175. Colour channels follow the same rule,
// each on its own.
TEST(Fades, ValuesAreTruncated) {
    struct Case { uint8_t from, to; float t; uint8_t expected; };
    const Case cases[] = {{255, 0, 0.5f, 127}, {0, 255, 0.5f, 127}, {0, 255, 0.999f, 254},
                          {100, 101, 0.99f, 100}, {200, 100, 0.255f, 174}, {0, 255, 1.0f, 255}};
    for (const Case& c : cases) {
        ActionStepper s;
        s.node->setOpacity(c.from);
        auto* f = FadeTo::create(1.0f, c.to);
        s.start(f);
        f->update(c.t);
        // The casts print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(s.node->getOpacity(), c.expected) << int(c.from) << "->" << int(c.to) << " at " << c.t;
    }
    ActionStepper s;
    s.node->setColor(Color3B(0, 255, 100));
    auto* tint = TintTo::create(1.0f, Color3B(255, 0, 101));
    s.start(tint);
    tint->update(0.5f);
    EXPECT_EQ(s.node->getColor(), Color3B(127, 127, 100));
}

// Two blinks in one second make slices of 0.5 s, hidden for the first 0.25 s of each. The phases
// are the same whatever the starting visibility, which must come back both on a normal end and on
// stop().
TEST(Blink, HiddenFirstHalfOfEachSliceAndRestoredAtTheEnd) {
    struct Case { bool startVisible; bool stopEarly; };
    const Case cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.startVisible << " stop early " << c.stopEarly);
        ActionStepper s;
        s.node->setVisible(c.startVisible);
        s.start(Blink::create(1.0f, 2));
        s.step();
        EXPECT_FALSE(s.node->isVisible());  // t = 0: first half of slice 1
        s.step(18);                          // t = 0.3: second half of slice 1
        EXPECT_TRUE(s.node->isVisible());
        s.step(16);                          // t = 0.57: first half of slice 2
        EXPECT_FALSE(s.node->isVisible());
        // The node is hidden at this point, so with a visible start the stop itself has to bring
        // it back.
        if (c.stopEarly) {
            s.action->stop();
        } else {
            s.finish();
        }
        EXPECT_EQ(s.node->isVisible(), c.startVisible);
    }
}

// A 1000-unit move turns the position into the eased fraction. Fractions may leave 0 to 1: BackIn
// at a quarter puts the node near x = -64, behind its start.
TEST(Eases, ExactEndsAndKnownMidValues) {
    struct Case {
        std::string name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float quarter, half;
    };
    const std::vector<Case> cases = {
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.0761205f, 0.2928932f},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.3826834f, 0.7071068f},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641365f, -0.0876975f},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174097f, 1.0876975f},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.0996818f, 0.5f},
        {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.4726563f, 0.765625f},
        {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.1171875f, 0.5f},
        {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, -0.0078125f, 0.5f},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.0625f, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.5f, 0.7071068f},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionStepper s;
        ActionInterval* eased = c.wrap(MoveBy::create(1.0f, Vec2(1000, 0)));
        s.start(eased);
        eased->update(0.0f);
        EXPECT_EQ(s.node->getPositionX(), 0.0f);
        eased->update(0.25f);
        EXPECT_NEAR(s.node->getPositionX() / 1000.0f, c.quarter, 2e-5);
        eased->update(0.5f);
        EXPECT_NEAR(s.node->getPositionX() / 1000.0f, c.half, 2e-5);
        s.finish();
        EXPECT_EQ(s.node->getPositionX(), 1000.0f);
        // The direct update() calls don't move the action's clock, so the full 61 steps are still
        // needed.
        EXPECT_EQ(s.steps, 61);
    }
}

// BackOut at t = 0.5 is 1.0876975: every "to" kind must pass its target there,
// not snap onto it, and still land exactly on it at the end.
TEST(Eases, OvershootPassesTheTargetOfEveryToKind) {
    struct Case {
        std::string name;
        std::function<ActionInterval*()> make;
        std::function<float(Node*)> read;
        float end;
    };
    // Each reader reduces its kind to one number that grows from 0 to the end value. The Bezier
    // control points sit at thirds of the way, which makes x linear in time, and the jump has no
    // height, so the easing alone shapes the result.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(100, 0)); }, [](Node* n) { return n->getPositionX(); }, 100},
        {"JumpTo", [] { return JumpTo::create(1.0f, Vec2(100, 0), 0, 1); }, [](Node* n) { return n->getPositionX(); },
         100},
        {"BezierTo", [] { return BezierTo::create(1.0f, BezierConfig{Vec2(100.0f / 3, 0), Vec2(200.0f / 3, 0), Vec2(100, 0)}); },
         [](Node* n) { return n->getPositionX(); }, 100},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 1.0f); }, [](Node* n) { return n->getScaleX(); }, 1},
        {"RotateTo", [] { return RotateTo::create(1.0f, 90.0f); }, [](Node* n) { return n->getRotation(); }, 90},
        {"RotateBy", [] { return RotateBy::create(1.0f, 90.0f); }, [](Node* n) { return n->getRotation(); }, 90},
        {"FadeTo", [] { return FadeTo::create(1.0f, 200); }, [](Node* n) { return float(n->getOpacity()); }, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionStepper s;
        // Scale and opacity must start at 0 for the overshoot to be a plain multiple of the end
        // value.
        s.node->setScale(0);
        s.node->setOpacity(0);
        auto* eased = EaseBackOut::create(c.make());
        s.start(eased);
        s.step();
        eased->update(0.5f);
        // The 5% margin lies below the 8.77% overshoot and leaves room for truncation: opacity 200
        // becomes 217, above 210 and still within 255.
        EXPECT_GT(c.read(s.node), c.end * 1.05f);
        s.finish();
        EXPECT_EQ(c.read(s.node), c.end);
    }
}

// The same rule through the director's action pass.
class ActionPass : public testing_support::EngineFixture {};

// The action counts as running before its first frame. After 30 passes 29/60 s have elapsed, so it
// is still short of the target; pass 31 must both land exactly and remove it, with no extra frame
// between.
TEST_F(ActionPass, AnActionEndsExactlyAndLeavesTheCountInItsLastFrame) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(13.7f, 0);
    node->runAction(MoveTo::create(0.5f, Vec2(500, 48)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);  // first pass: t = 0
    EXPECT_EQ(node->getPosition(), Vec2(13.7f, 0));
    step(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getPosition(), Vec2(500, 48));
    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(500, 48));
}
