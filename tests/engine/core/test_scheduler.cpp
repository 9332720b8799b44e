// Timer and update timing, counted in frames of 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

using namespace eng;

namespace {

// Total frames since the engine started, so it rises throughout a test; tests subtract a node's
// `origin` from it to get small, comparable frame numbers.
uint64_t frameNow() { return Director::getInstance()->getTotalFrames(); }

// Test node that logs every call it gets: the relative frame in `fires` and the delta in `passed`.
// `other` keeps a separate log for a second selector.
class Ticker : public Node {
public:
    CREATE_FUNC(Ticker)
    std::vector<uint64_t> fires;     // frames, relative to `origin`
    std::vector<float> passed;
    // Set by addTicker; a node built with create() alone keeps 0.
    uint64_t origin = 0;
    std::function<void(Ticker*)> onTick;

    // Logs before calling onTick, so a hook that unschedules or reschedules this very timer still
    // leaves the current run in `fires`.
    void tick(float dt) {
        fires.push_back(frameNow() - origin);
        passed.push_back(dt);
        if (onTick) onTick(this);
    }
    void other(float) { otherFires.push_back(frameNow() - origin); }
    std::vector<uint64_t> otherFires;
};

class SchedulerTest : public testing_support::EngineFixture {
protected:
    // Starts an empty scene only when none is running, since a node off the stage gets no time.
    // `origin` is taken after addChild and before any step, so the first frame stepped afterwards
    // counts as 1.
    Ticker* addTicker() {
        if (!Director::getInstance()->getRunningScene()) runEmptyScene();
        auto* t = Ticker::create();
        Director::getInstance()->getRunningScene()->addChild(t);
        t->origin = frameNow();
        return t;
    }
};

// One row of the timing table. `repeat` counts the runs after the first, so 2 means three runs.
// With `once` set only `delay` is used, but `repeat` must still be 0 for the check that the timer
// has ended.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    bool once;  // scheduleOnce(delay)
    int frames;
    std::vector<uint64_t> expected;
};

TEST_F(SchedulerTest, FiringFramesFollowTheTimingRules) {
    // A timer fires on the first frame whose accumulated time reaches the interval: 0.09 s is 5.4
    // frames, so it fires on the 6th. With delay 1.0, interval 0.5 and repeat 1 the first run
    // comes at frame 60 and the last at 90, not 30 frames after the delay.
    const std::vector<TimingCase> cases = {
        {"5 s interval fires every 300 frames", 5.0f, kRepeatForever, 0, false, 601, {300, 600}},
        {"0.09 s interval fires every 6 frames", 0.09f, kRepeatForever, 0, false, 13, {6, 12}},
        {"1/60 s interval fires every frame", 1.0f / 60, kRepeatForever, 0, false, 3, {1, 2, 3}},
        {"interval 0 runs every frame from the next", 0, kRepeatForever, 0, false, 3, {1, 2, 3}},
        {"repeat 2 gives three runs", 0.1f, 2, 0, false, 40, {6, 12, 18}},
        {"delay first, then the interval", 0.5f, 1, 1.0f, false, 200, {60, 90}},
        {"once with delay 0 runs on the next frame", 0, 0, 0, true, 5, {1}},
        {"once with delay 0.5", 0, 0, 0.5f, true, 60, {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* t = addTicker();
        if (c.once) {
            t->scheduleOnce(schedule_selector(Ticker::tick), c.delay);
        } else {
            t->schedule(schedule_selector(Ticker::tick), c.interval, c.repeat, c.delay);
        }
        step(c.frames);
        EXPECT_EQ(t->fires, c.expected);
        // A timer with a finite count has to drop itself after its last run, so nothing may be
        // left registered here.
        if (c.repeat != kRepeatForever) {
            EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
        }
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallbackGetsTheAccumulatedTimeWhichThenResets) {
    Ticker* t = addTicker();
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    step(12);
    // ASSERT rather than EXPECT, because the lines below index `passed` and need both entries to
    // exist.
    ASSERT_EQ(t->fires, (std::vector<uint64_t>{6, 12}));
    EXPECT_NEAR(t->passed[0], 0.1f, 1e-5);
    EXPECT_NEAR(t->passed[1], 0.1f, 1e-5);  // reset to 0, not carried over
}

TEST_F(SchedulerTest, RescheduleKeepsOneTimerAndItsProgress) {
    Ticker* t = addTicker();
    Scheduler* s = Director::getInstance()->getScheduler();
    // Baseline count, so timers that exist already do not disturb the check below.
    size_t before = s->timerCount();

    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    step(30);
    t->schedule(schedule_selector(Ticker::tick), 2.0f);  // only the interval changes
    EXPECT_EQ(s->timerCount(), before + 1);
    // 30 + 90 = 120 frames, which is the new 2 s interval measured from the first schedule. Had
    // the second call reset the progress, the timer would be due at 150 and `fires` would be
    // empty.
    step(90);
    EXPECT_EQ(t->fires, (std::vector<uint64_t>{120}));

    // A pending one-shot scheduled again runs once, at the first time.
    Ticker* o = addTicker();
    o->scheduleOnce(schedule_selector(Ticker::tick), 1.0f);
    step(30);
    o->scheduleOnce(schedule_selector(Ticker::tick), 1.0f);
    // Runs on to frame 130, well past 90, where a restarted or second one-shot would show up.
    step(100);
    EXPECT_EQ(o->fires, (std::vector<uint64_t>{60}));

    // Keyed: the first callable stays.
    Ticker* k = addTicker();
    std::vector<std::string> calls;
    k->schedule([&](float) { calls.push_back("first"); }, 0.5f, "swap");
    step(10);
    k->schedule([&](float) { calls.push_back("second"); }, 0.5f, "swap");
    // Frame 30 in total, exactly 0.5 s after the first schedule, so the replaced interval progress
    // would also show as a missing call.
    step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(k->isScheduled("swap"));
}

TEST_F(SchedulerTest, UnscheduleActsAtOnce) {
    Ticker* a = addTicker();
    Ticker* b = addTicker();
    // a fires first (scheduled first) and removes b's timer, due the same frame.
    a->schedule(schedule_selector(Ticker::tick), 0.1f);
    b->schedule(schedule_selector(Ticker::tick), 0.1f);
    // The hook runs at frame 6, in the same pass in which b's timer is due, so b must be skipped
    // although it was ready to fire.
    a->onTick = [b](Ticker*) { b->unschedule(schedule_selector(Ticker::tick)); };
    step(12);
    EXPECT_EQ(a->fires, (std::vector<uint64_t>{6, 12}));
    EXPECT_TRUE(b->fires.empty());

    // Self-unschedule: the rest of the callback still runs, then it is gone.
    Ticker* c = addTicker();
    bool ranToEnd = false;
    c->schedule(
        [&, c](float) {
            c->unschedule("self");
            EXPECT_FALSE(c->isScheduled("self"));
            // Writes through a capture after the timer is gone, so the scheduler has to keep the
            // callable alive until it returns.
            ranToEnd = true;
        },
        0, "self");
    step(3);
    EXPECT_TRUE(ranToEnd);
    EXPECT_FALSE(c->isScheduled("self"));

    // Unschedule then schedule in one callback: a new timer, counted from the next frame.
    Ticker* d = addTicker();
    d->schedule(schedule_selector(Ticker::tick), 0.1f);
    d->onTick = [](Ticker* self) {
        // Clearing the hook first limits the swap to one round; the run at frame 12 comes from the
        // new timer, 6 frames after the swap at 6.
        self->onTick = nullptr;
        self->unschedule(schedule_selector(Ticker::tick));
        self->schedule(schedule_selector(Ticker::tick), 0.1f);
    };
    step(12);
    EXPECT_EQ(d->fires, (std::vector<uint64_t>{6, 12}));

    // unscheduleAllCallbacks removes update, timers and keys, not actions.
    Ticker* e = addTicker();
    e->scheduleUpdate();
    e->schedule(schedule_selector(Ticker::tick), 0.1f);
    e->schedule([](float) {}, 0.1f, "key");
    e->unscheduleAllCallbacks();
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isUpdateScheduled(e));
    EXPECT_FALSE(e->isScheduled(schedule_selector(Ticker::tick)));
    EXPECT_FALSE(e->isScheduled("key"));
}

TEST_F(SchedulerTest, PausedAndOffStageTargetsKeepTheirTime) {
    Ticker* t = addTicker();
    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    step(30);
    t->pause();
    step(100);
    EXPECT_TRUE(t->fires.empty());
    t->resume();
    // 30 frames before the pause plus 30 after make up the 1 s; the 100 paused frames count only
    // in the frame number, giving 160.
    step(30);
    EXPECT_EQ(t->fires, (std::vector<uint64_t>{160}));

    // Scheduled while paused: no loophole, it waits like the rest.
    Ticker* p = addTicker();
    p->pause();
    p->schedule([p](float) { p->fires.push_back(frameNow() - p->origin); }, 0, 0, 0, "late");
    step(10);
    EXPECT_TRUE(p->fires.empty());
    p->resume();
    // Interval 0 is due on the first active frame, which is 10 paused frames + 1 = 11.
    step(1);
    EXPECT_EQ(p->fires, (std::vector<uint64_t>{11}));

    // Never on stage: never advances.
    auto* loose = Ticker::create();
    // No parent holds this node, so the test keeps its own reference across the steps and gives it
    // back at the end.
    loose->retain();
    loose->schedule(schedule_selector(Ticker::tick), 0);
    step(5);
    EXPECT_TRUE(loose->fires.empty());
    EXPECT_TRUE(loose->isScheduled(schedule_selector(Ticker::tick)));
    loose->release();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
    runEmptyScene();
    std::vector<std::string> order;
    struct Upd : Node {
        std::vector<std::string>* out = nullptr;
        std::string label;
        void update(float) override { out->push_back(label); }
    };
    // Registered out of priority order, with two nodes at 0 to show that ties keep the order of
    // registration.
    const std::vector<std::pair<std::string, int>> nodes = {{"p5", 5}, {"p0a", 0}, {"m1", -1}, {"p0b", 0}};
    for (auto& [label, prio] : nodes) {
        auto* n = new Upd();
        n->autorelease();
        n->out = &order;
        n->label = label;
        Director::getInstance()->getRunningScene()->addChild(n);
        n->scheduleUpdateWithPriority(prio);
    }
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"m1", "p0a", "p0b", "p5"}));
}

TEST_F(SchedulerTest, TimersRunInOrderOfFirstScheduling) {
    Ticker* t = addTicker();
    std::vector<std::string> order;
    // "b" goes in before "a", so sorting by key would give a different result.
    t->schedule([&](float) { order.push_back("b"); }, 0, "b");
    t->schedule([&](float) { order.push_back("a"); }, 0, "a");
    t->schedule([&](float) { order.push_back("b2"); }, 0, "b");  // keeps its place and callable
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
