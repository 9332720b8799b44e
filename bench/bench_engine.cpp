// Engine-core benchmarks: one frame of a busy scene, removing children,
// touch dispatch, and settings flushes. Built by the release preset; not run by the tests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/events/EventListener.h"
#include "engine/storage/UserDefault.h"

using namespace eng;

namespace {

class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// Builds 500 nodes in a tree rather than a flat list: nodes 0, 10, 20 and so on join the possible
// parents, and each new node takes its parent by its number modulo the list's size. Node 0 hangs
// on the scene, node 1 on node 0, node 2 on the scene again. The caps put the load on the first
// nodes made: 200 move, 100 of these also tick, 20 of these also listen.
Scene* buildBusyScene() {
    Scene* scene = Scene::create();
    int made = 0, actions = 0, timers = 0, listeners = 0;
    std::vector<Node*> parents{scene};
    while (made < 500) {
        Node* parent = parents[made % parents.size()];
        Ticker* n = Ticker::create();
        n->setContentSize(Size(40, 40));
        // The integer division gives rows of 32, so node 33 sits at (30, 30), measured from its
        // parent.
        n->setPosition(float(made % 32) * 30, float(made / 32) * 30);
        parent->addChild(n, made % 3);
        if (made % 10 == 0) parents.push_back(n);
        if (actions < 200) {
            // The two moves cancel out, so nodes don't drift however many frames the benchmark
            // runs; the nullptr ends the argument list.
            n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
            ++actions;
        }
        if (timers < 100) {
            n->schedule(schedule_selector(Ticker::tick), 0.1f);
            ++timers;
        }
        if (listeners < 20) {
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
            ++listeners;
        }
        ++made;
    }
    return scene;
}

void BM_FrameOfBusyScene(benchmark::State& state) {
    Director::reset();
    Director::getInstance()->runWithScene(buildBusyScene());
    // One untimed frame first, so that bringing the scene in isn't counted.
    Director::getInstance()->mainLoop(1.0f / 60);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::reset();
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

// Removing every child of one big layer, first added first: the case that
// shifting or scanning the list per removal makes quadratic. Per removal.
void BM_RemoveChildrenOneByOne(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Node* layer = Node::create();
        // Keeps the layer alive through the drain below; the release at the end of the round pairs
        // with it.
        layer->retain();
        std::vector<Node*> kids;
        for (int i = 0; i < n; ++i) {
            kids.push_back(Node::create());
            layer->addChild(kids.back());
        }
        // With the pool's references gone, the layer alone holds the children, so the timed
        // removals include destroying them.
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
        for (Node* k : kids) layer->removeChild(k, true);
        benchmark::DoNotOptimize(layer->getChildrenCount());
        state.PauseTiming();
        layer->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// From 1000 to 32000 children, linear removal takes about 32 times as long, quadratic about 1024
// times.
BENCHMARK(BM_RemoveChildrenOneByOne)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_TouchThroughFiftyListeners(benchmark::State& state) {
    Director::reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < 50; ++i) {
        Node* n = Node::create();
        scene->addChild(n, i);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        l->onTouchEnded = [](Touch*, Event*) {};
        n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    auto* d = Director::getInstance();
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    EventDispatcher* dispatcher = d->getEventDispatcher();
    for (auto _ : state) {
        // Each round sends both the press and its lift, so no touch is still down when the next
        // round starts.
        HostInput down{HostInput::Kind::TouchBegan, 0, 100, 100, 0};
        dispatcher->handleHostInput(down, Vec2(100, 100));
        HostInput up{HostInput::Kind::TouchEnded, 0, 100, 100, 0};
        dispatcher->handleHostInput(up, Vec2(100, 100));
    }
    Director::reset();
}
BENCHMARK(BM_TouchThroughFiftyListeners)->Unit(benchmark::kMicrosecond);

void BM_FlushChangedKeys(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "zb-bench-settings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& ud = UserDefault::getInstance();
    ud.reset();
    ud.openAt(dir.string());
    const int keys = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Adding the round makes every value differ from the last flush: key 3 holds 4 in round 1
        // and 5 in round 2. The setting is timed along with the flush.
        for (int k = 0; k < keys; ++k) ud.setIntegerForKey("foodValue" + std::to_string(k), round + k);
        ud.flush();
    }
    ud.reset();
    std::filesystem::remove_all(dir);
}
// One key shows mostly the fixed cost of a flush, 700 the cost per key.
BENCHMARK(BM_FlushChangedKeys)->Arg(1)->Arg(700)->Unit(benchmark::kMicrosecond);

}  // namespace
