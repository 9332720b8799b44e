// The kitchen entered with all 60 foods owned: its whole build (scene, shelf
// of 60 slots, cat, status panel) and its first frame, as the status panel's
// food button leaves it. Each round replaces the kitchen of the round before,
// so its teardown is counted too. Once with the frame only visited (the
// headless host), once also drawn in software. Built by the release preset;
// not run by the tests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/TextureCache.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"
#include "home/KitchenRoom.h"

using namespace eng;

namespace {

std::string numbered(const std::string& stem, int n, const char* tail = "") {
    return stem + std::to_string(n) + tail;
}

// The slots and animations the kitchen's cat asks for, on one body.
SkeletonData* kitchenCat() {
    SkeletonBuilder b;
    b.bone("root");
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    for (int n = 1; n <= 11; ++n) b.region(numbered("c", n), "body", "body", 0, 150, 200, 300);
    for (int n = 1; n <= 30; ++n)
        for (const char* s : {"cloth/dre_sl_ba_", "cloth/dress_", "cloth/dre_sl_fro_"})
            b.slot(numbered(s, n), "root");
    for (int n = 1; n <= 10; ++n)
        for (const char* side : {"_l", "_r"}) b.slot(numbered("cat/c_pupil_", n, side), "root");
    for (int n = 1; n <= 5; ++n) b.slot(numbered("other/phone_", n, "_off"), "root");
    for (const char* part :
         {"head_dentist", "tail_tail_hurt", "body_broken_body", "body_fever", "body_dirt", "bandage"})
        b.slot(std::string("other/") + part, "root");
    for (int n = 1; n <= 5; ++n) b.animation(numbered("still", n), 1.0f);
    for (int n = 1; n <= 4; ++n) {
        b.animation(numbered("mobile", n), 1.0f);
        b.animation(numbered("exited", n), 1.0f);
    }
    for (const char* a : {"fart1", "fart2", "fart3"}) b.animation(a, 1.0f);
    return b.build();
}

struct KitchenRun {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zb-bench-kitchen";

    KitchenRun() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        LogSink::getInstance().setEchoToStderr(false);
        Director::reset();
        auto& files = FileUtils::getInstance();
        files.reset();
        files.setSearchPaths({(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string()});
        files.setWritablePath(dir.string());
        PictureSizes::getInstance().reset();
        UserDefault::getInstance().reset();
        UserDefault::getInstance().openAt(dir.string());
        resetGameGlobals();
        isIphone = true;
        I5Width = 44;
        for (int food = 1; food <= KitchenRoom::kFoods; ++food) {
            foodCounter[food] = 1 + food % 3;
            foodValue[food][1] = food % 5;
            foodValue[food][2] = 5 + food % 7;
        }
        CatActor::setSkeletonLoader([](const std::string&, const std::string&) {
            SkeletonData* data = kitchenCat();
            SkeletonDataHolder* holder = SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    ~KitchenRun() {
        Director::reset();
        AutoreleasePool::getInstance().drain();
        CatActor::setSkeletonLoader(nullptr);
        if (SkeletonCache* cache = CatProfile::Kitchen().cache) cache->clear();
        UserDefault::getInstance().reset();
        std::filesystem::remove_all(dir);
    }
    void enterOnce() {
        Director* d = Director::getInstance();
        d->replaceScene(KitchenRoom::createScene());
        d->mainLoop(1.0f / 60);
        LogSink::getInstance().clear();
    }
};

void BM_KitchenBuildAndFirstFrame(benchmark::State& state) {
    KitchenRun run;
    run.enterOnce();  // textures, sizes and the cat's parse cache, as after the first visit
    for (auto _ : state) run.enterOnce();
}
BENCHMARK(BM_KitchenBuildAndFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_KitchenBuildAndFirstFrameDrawn(benchmark::State& state) {
    KitchenRun run;
    SoftwareRenderBackend backend;
    if (!backend.init(1024, 768)) {
        state.SkipWithError("no software renderer");
        return;
    }
    Director::getInstance()->setRenderBackend(&backend);
    run.enterOnce();
    for (auto _ : state) run.enterOnce();
    Director::getInstance()->setRenderBackend(nullptr);
}
BENCHMARK(BM_KitchenBuildAndFirstFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
