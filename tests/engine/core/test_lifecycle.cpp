// Entering and leaving the stage, pause on one node, removal with and
// without cleanup, reparenting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreProbes.h"
#include "EngineFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

using namespace eng;
using probes::frameNow;
using probes::LifeNode;
using probes::StepProbe;

namespace {

class LifecycleTest : public testing_support::EngineFixture {
protected:
    // Members, not locals: recorders still write while TearDown stops them.
    std::vector<std::string> log, events;
};

// Counts its timer firings and update calls.
struct Counter : Node {
    int ticks = 0, updates = 0;
    void update(float dt) override {
        Node::update(dt);
        ++updates;
    }
    void tick(float) { ++ticks; }
    static Counter* make() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
};

TEST_F(LifecycleTest, EnterParentFirstExitChildrenFirst) {
    Scene* scene = Scene::create();
    LifeNode* a = LifeNode::make("a", &log);
    LifeNode* b = LifeNode::make("b", &log);
    LifeNode* c = LifeNode::make("c", &log);
    LifeNode* d = LifeNode::make("d", &log);
    scene->addChild(a);
    a->addChild(b);
    a->addChild(c);
    c->addChild(d);
    EXPECT_FALSE(a->isRunning());
    runScene(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:a", "enter:b", "enter:c", "enter:d"}));
    EXPECT_TRUE(d->isRunning());

    // Added to a running parent: enters at once.
    log.clear();
    LifeNode* e = LifeNode::make("e", &log);
    d->addChild(e);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:e"}));

    log.clear();
    runScene(Scene::create());  // replace
    EXPECT_EQ(log, (std::vector<std::string>{"exit:b", "exit:e", "exit:d", "exit:c", "exit:a", "cleanup:b",
                                             "cleanup:e", "cleanup:d", "cleanup:c", "cleanup:a"}));
}

TEST_F(LifecycleTest, RemovalWithAndWithoutCleanup) {
    Scene* scene = runEmptyScene();
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        LifeNode* n = LifeNode::make("n", &log);
        LifeNode* kid = LifeNode::make("kid", &log);
        n->addChild(kid);
        scene->addChild(n);
        log.clear();
        kid->runAction(StepProbe::create(10, nullptr, "a"));
        kid->schedule([](float) {}, 0.5f, "t");
        kid->retain();
        n->removeFromParentAndCleanup(cleanup);
        if (cleanup) {
            EXPECT_EQ(log, (std::vector<std::string>{"exit:kid", "exit:n", "cleanup:kid", "cleanup:n"}));
            EXPECT_EQ(kid->getNumberOfRunningActions(), 0u);
            EXPECT_FALSE(kid->isScheduled("t"));
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{"exit:kid", "exit:n"}));
            EXPECT_EQ(kid->getNumberOfRunningActions(), 1u);  // kept, paused off stage
            EXPECT_TRUE(kid->isScheduled("t"));
        }
        EXPECT_FALSE(kid->isRunning());
        kid->release();
    }
}

TEST_F(LifecycleTest, ReparentingKeepsActionsAndTimersGoing) {
    Scene* scene = runEmptyScene();
    Node* from = Node::create();
    Node* to = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    Counter* c = Counter::make();
    from->addChild(c);
    c->runAction(StepProbe::create(0.5, &events, "move"));
    c->schedule(schedule_selector(Counter::tick), 0.5f);
    uint64_t start = frameNow();
    step(10);

    c->retain();
    c->removeFromParentAndCleanup(false);
    to->addChild(c);
    c->release();
    step(21);
    EXPECT_EQ(c->ticks, 1);  // 0.5 s after scheduling, not restarted
    // Started between frames: first step (t = 0) in the next frame, end 30 later.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "move:1@" + std::to_string(start + 31));
}

TEST_F(LifecycleTest, PauseActsOnOneNodeAndKeepsRemainingTime) {
    Scene* scene = runEmptyScene();
    Counter* parent = Counter::make();
    Counter* child = Counter::make();
    scene->addChild(parent);
    parent->addChild(child);
    for (Counter* n : {parent, child}) {
        n->scheduleUpdate();
        n->schedule(schedule_selector(Counter::tick), 0);
    }
    parent->runAction(StepProbe::create(0.5, &events, "p"));
    uint64_t start = frameNow();
    step(10);
    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    step(10);
    EXPECT_EQ(parent->updates, 10);
    EXPECT_EQ(parent->ticks, 10);
    EXPECT_EQ(child->updates, 20);  // the child is not paused
    EXPECT_EQ(child->ticks, 20);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 1u);  // paused actions still count
    parent->resume();
    step(30);
    // 0.5 s of running time: the ten paused frames push the end back by ten.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "p:1@" + std::to_string(start + 1 + 30 + 10));
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
}

TEST_F(LifecycleTest, EnteringTheStageResumesAndCoveringFreezes) {
    // Paused while being built: runs once its scene enters.
    Scene* scene = Scene::create();
    Counter* c = Counter::make();
    scene->addChild(c);
    c->scheduleUpdate();
    c->pause();
    runScene(scene);
    EXPECT_FALSE(c->isPaused());
    EXPECT_EQ(c->updates, 1);  // registered before that frame, so it ran in it
    step(2);
    EXPECT_EQ(c->updates, 3);

    // A pushed scene freezes the one below until it is popped.
    Director::getInstance()->pushScene(Scene::create());
    step(5);
    EXPECT_TRUE(c->isPausedOrNotRunning());
    EXPECT_EQ(c->updates, 3);
    Director::getInstance()->popScene();
    step(3);
    EXPECT_EQ(c->updates, 6);

    // Never on stage counts as paused.
    Counter* loose = Counter::make();
    loose->retain();
    loose->scheduleUpdate();
    step(3);
    EXPECT_TRUE(loose->isPausedOrNotRunning());
    EXPECT_EQ(loose->updates, 0);
    loose->release();
}

}  // namespace
