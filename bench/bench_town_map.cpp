// The town map, the heaviest screen: the real LavelScreen with its 63
// objects, 28 trees, 15 back pictures, 72 clouds and 22 birds (a small
// fixture skeleton) and its cat walking for good. BM_TownMapLogic is one
// frame's logic (actions, per-frame updates, timers; no drawing),
// BM_TownMapTap one tap on its ground, BM_TownMapDraw one software draw of
// the 1024 x 768 frame, upright and turned by 20 degrees. Each reports "budget_%", its time in percent of the
// 16.7 ms frame. Built by the release preset; not run by the tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/WallClock.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "town/LavelScreen.h"

using namespace eng;

namespace {

constexpr double kFrameBudget = 16.7e-3;
constexpr float kDt = 1.0f / 60;
const std::string kSource = ZB_SOURCE_DIR;

// Wall time per iteration in percent of the frame budget; the drawing
// runs on several threads, so the main thread's CPU time would flatter it.
class BudgetClock {
public:
    BudgetClock() : _start(std::chrono::steady_clock::now()) {}
    void report(benchmark::State& state) const {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        if (state.iterations() > 0)
            state.counters["budget_%"] = 100.0 * seconds / double(state.iterations()) / kFrameBudget;
    }

private:
    std::chrono::steady_clock::time_point _start;
};

// The map as the game shows it, its cat sent walking far to the right.
struct Town {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "zb-bench-town";
    LavelScreen* map = nullptr;

    Town() {
        LogSink::getInstance().setEchoToStderr(false);
        Director::reset();
        AudioEngine::getInstance().reset();
        RandomSource::getInstance().seed(7);
        WallClock::getInstance().setFixed(1767225600);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        UserDefault::getInstance().reset();
        UserDefault::getInstance().openAt(data.string());
        FileUtils& files = FileUtils::getInstance();
        files.setSearchPaths({kSource + "/assets", kSource + "/tests/fixtures/town"});
        files.setWritablePath(data.string());
        const std::string cat = kSource + "/tests/fixtures/skeleton/cat";
        CatActor::setSkeletonLoader([cat](const std::string&, const std::string&) {
            return SkeletonDataHolder::createWithFiles(cat + ".json", cat + ".atlas");
        });
        resetGameGlobals();
        isIphone = true;
        I5Width = 44;

        Director* d = Director::getInstance();
        Scene* scene = LavelScreen::createScene();
        d->runWithScene(scene);
        d->mainLoop(kDt);
        for (Node* child : scene->getChildrenRef())
            if (auto* m = dynamic_cast<LavelScreen*>(child)) map = m;
        // A ground touch far right, then a target that is never reached.
        touch(HostInput::Kind::TouchBegan, Vec2(1000, 300));
        d->mainLoop(kDt);
        touch(HostInput::Kind::TouchEnded, Vec2(1000, 400));
        d->mainLoop(kDt);
        map->catActor().walkTargetX = 1e9f;
        for (int i = 0; i < 120; ++i) d->mainLoop(kDt);
        AutoreleasePool::getInstance().drain();
    }
    ~Town() {
        CatActor::setSkeletonLoader(nullptr);
        Director::reset();
        AutoreleasePool::getInstance().drain();
        LavelScreen::birdCache().clear();
        UserDefault::getInstance().reset();
        std::filesystem::remove_all(data);
    }
    static void touch(HostInput::Kind kind, const Vec2& design) {
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        const Vec2 px = view ? view->designToPixels(design.x, design.y)
                             : Vec2(design.x, d->getWinSize().height - design.y);
        d->queueInput(HostInput{kind, 0, px.x, px.y, 0});
    }
    // The recorders of sounds and log lines would grow for ever.
    static void forgetRecords() {
        AudioEngine::getInstance().reset();
        LogSink::getInstance().clear();
    }
};

void BM_TownMapLogic(benchmark::State& state) {
    Town town;
    Director* d = Director::getInstance();
    Scheduler* scheduler = d->getScheduler();
    ActionManager* actions = d->getActionManager();
    uint64_t frame = d->getTotalFrames();
    int64_t n = 0;
    const BudgetClock clock;
    for (auto _ : state) {
        scheduler->setCurrentFrame(++frame);
        actions->update(kDt);
        scheduler->runUpdates(kDt);
        scheduler->runTimers(kDt);
        AutoreleasePool::getInstance().drain();
        if ((++n & 4095) == 0) Town::forgetRecords();
    }
    clock.report(state);
    if (!town.map->catActor().isWalking) state.SkipWithError("the cat stopped walking");
}
BENCHMARK(BM_TownMapLogic)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One tap on the ground (touch down and up through the dispatcher), as a
// player sends the cat walking; no frame runs between them.
void BM_TownMapTap(benchmark::State& state) {
    Town town;
    Director* d = Director::getInstance();
    EventDispatcher* events = d->getEventDispatcher();
    const Vec2 ground(1000, 300);
    int64_t n = 0;
    const BudgetClock clock;
    for (auto _ : state) {
        events->dispatchTouchAt(EventTouch::EventCode::BEGAN, 0, ground);
        events->dispatchTouchAt(EventTouch::EventCode::ENDED, 0, ground);
        if ((++n & 4095) == 0) {
            AutoreleasePool::getInstance().drain();
            Town::forgetRecords();
        }
    }
    clock.report(state);
}
BENCHMARK(BM_TownMapTap)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The argument turns both map layers by that many degrees first (0: as
// the map starts), the case where the far side of the map shows.
void BM_TownMapDraw(benchmark::State& state) {
    Town town;
    for (Layer* layer : {town.map->worldLayer, town.map->backLayer})
        layer->setRotation(layer->getRotation() + float(state.range(0)));
    SoftwareRenderBackend backend;
    if (!backend.init(1024, 768)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    auto draw = [&] {
        Renderer renderer;
        scene->visit(renderer, AffineTransform::IDENTITY);
        renderer.sortByGlobalZ();
        backend.drawFrame(renderer.getCommands());
    };
    draw();  // placeholder and label pictures are made once
    const BudgetClock clock;
    for (auto _ : state) draw();
    clock.report(state);
}
BENCHMARK(BM_TownMapDraw)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
