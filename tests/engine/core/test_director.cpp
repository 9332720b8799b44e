// Scene requests and the stack, the order of work in a frame, the animation
// switch, deferred destruction and the autorelease drain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreProbes.h"
#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventListener.h"
#include "engine/render/Renderer.h"

using namespace eng;
using probes::frameNow;
using probes::LifeNode;
using probes::StepProbe;

namespace {

// Fixture for tests that queue a request or an input and then run frames with `step`. The effect
// is checked frame by frame, through recorded texts that carry the frame number.
class DirectorTest : public testing_support::EngineFixture {
protected:
    // Members, not locals: recorders still write while TearDown stops them.
    std::vector<std::string> log, events;

    Director* dir() { return Director::getInstance(); }

    // A scene holding one recording node, so enter/exit/cleanup show up.
    Scene* makeScene(const std::string& name, std::vector<std::string>* out, bool* destroyed = nullptr) {
        // `destroyed` is set by the node's destructor, so a test can tell when the scene's content
        // is really gone without touching a dead object.
        Scene* s = Scene::create();
        s->setName(name);
        LifeNode* n = LifeNode::make(name, out);
        n->destroyed = destroyed;
        s->addChild(n);
        return s;
    }

    // Listens for touches on a full-screen node of the running scene.
    void onTouch(const std::function<void()>& fn) {
        // A scene must already be running, because the pad is added to it without a check.
        Node* pad = Node::create();
        pad->setContentSize(Size(1024, 768));
        dir()->getRunningScene()->addChild(pad);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [fn](Touch*, Event*) {
            fn();
            return true;
        };
        dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, pad);
    }
};

TEST_F(DirectorTest, RequestsApplyAtTheNextFrameInOrder) {
    bool aGone = false;
    Scene* a = makeScene("a", &log, &aGone);
    dir()->runWithScene(a);
    // `runWithScene` only records the request; the scene becomes current when the next frame
    // starts.
    EXPECT_EQ(dir()->getRunningScene(), nullptr);
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:a"}));

    // push: a stays stacked and frozen
    log.clear();
    Scene* b = makeScene("b", &log);
    dir()->pushScene(b);
    EXPECT_EQ(dir()->getRunningScene(), a);
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), b);
    EXPECT_EQ(dir()->getSceneStackSize(), 2u);
    // A pushed-over scene exits without a cleanup entry, which is why it can enter again later.
    EXPECT_EQ(log, (std::vector<std::string>{"exit:a", "enter:b"}));

    // pop then push in one frame: [a, c], a is not woken in between
    log.clear();
    Scene* c = makeScene("c", &log);
    // The requests apply one after the other: [a, b] becomes [a] and then [a, c]. Only the final
    // top scene enters, so there is no "enter:a" here.
    dir()->popScene();
    dir()->pushScene(c);
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), c);
    EXPECT_EQ(dir()->getSceneStackSize(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:b", "cleanup:b", "enter:c"}));

    // pop: top leaves with cleanup, the one below enters again
    log.clear();
    dir()->popScene();
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:c", "cleanup:c", "enter:a"}));

    // pop with one scene left: ignored, with a log line
    LogSink::getInstance().clear();
    dir()->popScene();
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), a);
    EXPECT_TRUE(logged("popScene"));

    // replace: old exits, is cleaned up and released; the new one enters
    log.clear();
    Scene* d = makeScene("d", &log);
    dir()->replaceScene(d);
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), d);
    EXPECT_EQ(dir()->getSceneStackSize(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:a", "cleanup:a", "enter:d"}));
    // The flag is set in the node's destructor, so by the end of this frame nothing held the old
    // scene's content any more.
    EXPECT_TRUE(aGone);
}

TEST_F(DirectorTest, TheRestOfAHandlerRunsOnTheOldScene) {
    Scene* old = runEmptyScene();
    Scene* next = Scene::create();
    Scene* seenAfterRequest = nullptr;
    // The handler captures locals by reference, so the frames that call it must run inside this
    // test.
    onTouch([&] {
        dir()->replaceScene(next);
        seenAfterRequest = dir()->getRunningScene();
    });
    touchDown(100, 100);
    step(1);
    // Code after the request still sees the scene it was written for, so a handler can go on using
    // its nodes.
    EXPECT_EQ(seenAfterRequest, old);
    EXPECT_EQ(dir()->getRunningScene(), old);  // until the next frame starts
    step(1);
    EXPECT_EQ(dir()->getRunningScene(), next);
}

// At 60 frames a second 0.5 seconds is 30 frames. The action's first step applies 0 in the
// handler's own frame s, and its end falls in frame s + 30, the same frame as the one-shot
// callback.
TEST_F(DirectorTest, ActionAndOneShotOfEqualLengthEndTogetherActionFirst) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    uint64_t started = 0;
    onTouch([&] {
        started = frameNow();
        node->runAction(StepProbe::create(0.5, &events, "act"));
        node->scheduleOnce([&](float) { events.push_back("once@" + std::to_string(frameNow())); }, 0.5f, "k");
    });
    touchDown(10, 10);
    // 31 frames would do. The spare ones would show an extra event after the end, because the last
    // entries are compared.
    step(40);
    const std::string end = std::to_string(started + 30);
    // First step in the handler's own frame applies 0; the end lands 30 frames later.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "act:0@" + std::to_string(started));
    // The checks count from the back because the number of "act:t" entries in between does not
    // matter.
    EXPECT_EQ(events[events.size() - 3], "act:1@" + end);
    EXPECT_EQ(events[events.size() - 2], "act:stop@" + end);
    EXPECT_EQ(events.back(), "once@" + end);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, WorkRegisteredDuringAFrameStartsNextFrame) {
    Scene* scene = runEmptyScene();
    // Logs its updates, and from its first one registers another node.
    struct Upd : Node {
        std::vector<std::string>* out = nullptr;
        Node* other = nullptr;
        void update(float) override {
            out->push_back(getName() + "@" + std::to_string(frameNow()));
            if (other) {
                other->scheduleUpdateWithPriority(10);  // later priority, still next frame
                // Cleared so that the registration happens once.
                other = nullptr;
            }
        }
    };
    auto* a = new Upd();
    auto* b = new Upd();
    for (Upd* n : {a, b}) {
        n->autorelease();
        n->out = &events;
        scene->addChild(n);
    }
    a->setName("a");
    b->setName("b");
    a->other = b;
    uint64_t n0 = 0;
    // The task runs in frame n0, so a first updates in n0 + 1. It registers b there, and b starts
    // in n0 + 2 although its priority of 10 would still have come up in that frame. From then on a
    // runs before b, since lower priorities go first.
    dir()->runOnEngineThread([&] {
        n0 = frameNow();
        a->scheduleUpdate();
    });
    step(4);  // the task's frame n0, then n0 + 1 .. n0 + 3
    EXPECT_EQ(events, (std::vector<std::string>{"a@" + std::to_string(n0 + 1), "a@" + std::to_string(n0 + 2),
                                                "b@" + std::to_string(n0 + 2), "a@" + std::to_string(n0 + 3),
                                                "b@" + std::to_string(n0 + 3)}));
}

// Actions differ from scheduled updates here: one started inside the action pass gets its first
// step in that same pass and not a frame later.
TEST_F(DirectorTest, ActionStartedDuringTheActionPassStepsInThatPass) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Starts another action from its first update, inside the action pass.
    struct Kick : ActionInterval {
        std::vector<std::string>* out = nullptr;
        Node* target = nullptr;
        bool kicked = false;
        void update(float) override {
            // Without this guard each update would start one more action.
            if (kicked) return;
            kicked = true;
            target->runAction(StepProbe::create(1.0, out, "late"));
        }
        Kick* clone() const override { return nullptr; }
    };
    auto* kick = new Kick();
    kick->initWithDuration(1.0);
    kick->out = &events;
    kick->target = node;
    kick->autorelease();
    node->runAction(kick);
    // The counter still shows the last finished frame, so the frame about to run is one higher.
    uint64_t f = frameNow() + 1;
    step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"late:0@" + std::to_string(f)}));
    // Both actions last a second, so neither has ended after one frame.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(DirectorTest, StoppedLoopRunsNoFramesAndRestartsWithOneInterval) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> dts;
    // An interval of 0 asks for a call in each frame, so the list gets one entry per frame that
    // really ran.
    node->schedule([&](float dt) { dts.push_back(dt); }, 0, "tick");
    step(1);
    uint64_t frames = dir()->getTotalFrames();
    dir()->stopAnimation();
    // With the animation stopped these calls do nothing: the frame count stays and the timer does
    // not fire.
    for (int i = 0; i < 5; ++i) dir()->mainLoop(1.0f / 60);
    EXPECT_EQ(dir()->getTotalFrames(), frames);
    EXPECT_EQ(dts.size(), 1u);
    dir()->startAnimation();
    // The 7 seconds must not reach the timers, or actions would jump to their end after a pause.
    // The frame after it passes its real 0.02 on.
    dir()->mainLoop(7.0f);  // a long real pause: the first dt is still one interval
    dir()->mainLoop(0.02f);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_FLOAT_EQ(dts[1], 1.0f / 60);
    EXPECT_FLOAT_EQ(dts[2], 0.02f);
}

TEST_F(DirectorTest, NodeReleasedInItsOwnCallbackLivesUntilItReturns) {
    Scene* scene = runEmptyScene();
    bool gone = false;
    LifeNode* n = LifeNode::make("n", &log);
    n->destroyed = &gone;
    scene->addChild(n);
    bool aliveDuring = false;
    // The node pointer is captured by value and the flags by reference, so the flags can be read
    // after the node is gone.
    n->scheduleOnce(
        [&, n](float) {
            n->removeFromParent();  // the last reference
            n->setPosition(5, 5);   // still a valid object here
            aliveDuring = !gone && n->getPosition() == Vec2(5, 5);
        },
        0, "bye");
    step(1);
    EXPECT_TRUE(aliveDuring);
    // The node outlives its callback but not the frame.
    EXPECT_TRUE(gone);

    // The same from a touch handler on the node itself.
    bool gone2 = false;
    LifeNode* m = LifeNode::make("m", &log);
    m->destroyed = &gone2;
    m->setContentSize(Size(50, 50));
    scene->addChild(m);
    auto* l = EventListenerTouchOneByOne::create();
    bool aliveInHandler = false;
    l->onTouchBegan = [&, m](Touch*, Event*) {
        m->removeFromParent();
        // The flag is tested first, so a node that had already been destroyed would not be read.
        aliveInHandler = !gone2 && m->getContentSize() == Size(50, 50);
        return true;
    };
    dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, m);
    touchDown(10, 10);
    step(1);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(gone2);
}

// Covers a node that is made, given a timer and an action, and then never added to a scene. The
// pool is its only owner, so the drain destroys it, and its timer must go with it.
TEST_F(DirectorTest, NeverAttachedNodeDiesAtTheDrainWithoutRunning) {
    runEmptyScene();
    bool gone = false;
    bool ran = false;
    dir()->runOnEngineThread([&] {
        LifeNode* loose = LifeNode::make("loose", &log);
        loose->destroyed = &gone;
        loose->scheduleOnce([&](float) { ran = true; }, 0, "never");
        // A zero-length action would finish on its first step, so a missing "act" update shows
        // that it never got one.
        loose->runAction(StepProbe::create(0, &log, "act"));
    });
    step(1);
    EXPECT_TRUE(gone);  // drained at the end of the frame it was made in
    step(2);
    EXPECT_FALSE(ran);
    // A timer left behind would later call into a destroyed node.
    EXPECT_EQ(dir()->getScheduler()->timerCount(), 0u);
    // Three frames have run and the node died in the first, so its frame number is the current one
    // minus 2. The stop is the only entry: the action was removed without being stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"act:stop@" + std::to_string(frameNow() - 2)}));
}

TEST_F(DirectorTest, TasksRunAtTheNextFrameStartInOrder) {
    runEmptyScene();
    std::vector<int> order;
    dir()->runOnEngineThread([&] { order.push_back(1); });
    dir()->runOnEngineThread([&] {
        order.push_back(2);
        // The new task waits for the next frame, so a task that queues itself again cannot keep a
        // frame from ending.
        dir()->runOnEngineThread([&] { order.push_back(3); });  // next frame
    });
    EXPECT_TRUE(order.empty());
    step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DirectorTest, ResetTearsTheEngineDown) {
    bool gone = false;
    dir()->runWithScene(makeScene("a", &log, &gone));
    step(1);
    // The running scene has to exit and be cleaned up before its nodes are destroyed, as in a
    // normal scene change.
    Director::reset();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:a", "exit:a", "cleanup:a"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    // The frame counter starts again at zero, so frame numbers noted before a reset mean nothing
    // after it.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

TEST_F(DirectorTest, DrawStepHandsTheSortedListToTheBackend) {
    // Stands in for the real drawing and notes which nodes were drawn, in order, and when.
    struct Recording : NullRenderBackend {
        std::vector<std::vector<std::string>> frames;
        std::vector<std::string>* journal = nullptr;
        void drawFrame(const std::vector<RenderCommand>& cmds) override {
            std::vector<std::string> names;
            for (auto& c : cmds) names.push_back(c.node ? c.node->getName() : "?");
            frames.push_back(names);
            journal->push_back("frame");
        }
    } backend;
    // Must be set before the backend is installed, because `drawFrame` writes through the pointer
    // without a check.
    backend.journal = &events;
    dir()->setRenderBackend(&backend);
    Scene* scene = runEmptyScene();
    LayerColor* front = LayerColor::create(Color4B::RED);
    LayerColor* back = LayerColor::create(Color4B::BLUE);
    front->setName("front");
    back->setName("back");
    scene->addChild(front);
    scene->addChild(back);
    front->setGlobalZOrder(1);  // drawn after everything at global z 0
    // Drops whatever was recorded while the scene was being set up, so the list starts with the
    // two frames under test.
    events.clear();
    dir()->queueRender([&] { events.push_back("capture"); });
    dir()->addPostDrawHook([&] { events.push_back("saved"); });
    step(2);
    // `front` was added first but has the higher global z, so it comes last and covers `back`.
    EXPECT_EQ(backend.frames.back(), (std::vector<std::string>{"back", "front"}));
    // The queued render work runs before the draw and the hook after it. Both are used up by the
    // first frame, so the second one only draws.
    EXPECT_EQ(events, (std::vector<std::string>{"capture", "frame", "saved", "frame"}));
    // The backend is a local object, so the director must let go of it before the test returns.
    dir()->setRenderBackend(nullptr);
}

TEST_F(DirectorTest, ViewMapsPixelsToDesignPoints) {
    GLView* view = GLView::create("t", 2048, 1536);
    view->setDesignResolutionSize(1024, 768);
    dir()->setOpenGLView(view);
    EXPECT_EQ(dir()->getWinSize(), Size(1024, 768));
    EXPECT_EQ(dir()->getVisibleSize(), Size(1024, 768));
    EXPECT_EQ(dir()->getVisibleOrigin(), Vec2(0, 0));
    // The view has twice the design size on both axes, so pixels are halved: (200, 100) becomes
    // (100, 50).
    EXPECT_EQ(view->pixelsToView(200, 100), Vec2(100, 50));
    // Here y is measured from the other edge: 768 - 50 = 718.
    EXPECT_EQ(dir()->convertToGL(Vec2(100, 50)), Vec2(100, 718));

    // A touch in pixels arrives at the design point.
    runEmptyScene();
    Vec2 where;
    Node* pad = Node::create();
    pad->setContentSize(Size(1024, 768));
    dir()->getRunningScene()->addChild(pad);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        where = t->getLocation();
        return true;
    };
    dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, pad);
    // The position is given in pixels. It goes through both conversions, to (100, 50) and then to
    // (100, 718), before the listener sees it.
    HostInput in{HostInput::Kind::TouchBegan, 0, 200, 100, 0};
    dir()->queueInput(in);
    step(1);
    EXPECT_EQ(where, Vec2(100, 718));
}

}  // namespace
