// The bathroom: one steady frame (the cat idling, the flies buzzing, the
// panel counting down) and one mirror photo with its JPEG save. The pictures
// are the placeholders of the size table; the cat is a skeleton made in code
// with the slots and animations the room uses. Built by the release preset;
// not run by the tests. Share of the 16.7 ms frame = time / 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "hosts/HeadlessRenderBackend.h"

#include "core/GameGlobals.h"
#include "home/BathRoom.h"
#include "home/CatActor.h"

using namespace eng;

namespace {

SkeletonData* benchCat() {
    SkeletonBuilder b;
    b.bone("root").bone("head", "root", 0, 220);
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    b.slot("head", "head", "head").region("default", "head", "head", 0, 40, 160, 120);
    for (int n = 1; n <= 11; ++n) b.region(std::string("c").append(std::to_string(n)), "body", "body", 0, 150, 200, 300);
    for (int n = 1; n <= 30; ++n)
        for (const char* s : {"cloth/dre_sl_ba_", "cloth/dress_", "cloth/dre_sl_fro_"}) b.slot(s + std::to_string(n), "root");
    for (int n = 1; n <= 10; ++n)
        for (const char* side : {"_l", "_r"}) b.slot("cat/c_pupil_" + std::to_string(n) + side, "head");
    for (int n = 1; n <= 5; ++n) b.slot("other/phone_" + std::to_string(n) + "_off", "root");
    for (int n = 1; n <= 11; ++n) b.animation("still" + std::to_string(n), 1.5f).rotate("head", {{0, 0}, {0.75f, 8}, {1.5f, 0}});
    for (const char* a : {"mobile1", "mobile2", "mobile3", "mobile4", "fart1", "fart2", "fart3", "exited1", "exited2",
                          "exited3", "exited4", "exited5", "exited6", "exited7", "exited8", "exited9"})
        b.animation(a, 1.5f).rotate("head", {{0, 0}, {1.5f, 12}});
    return b.build();
}

// A fresh engine on a scratch data folder with the game's size table; the
// room built and settled.
class Bath {
public:
    Bath() {
        Director::reset();
        AudioEngine::getInstance().reset();
        RandomSource::getInstance().seed(12345);
        _dir = std::filesystem::temp_directory_path() / "zb-bench-bathroom";
        std::filesystem::create_directories(_dir);
        auto& files = FileUtils::getInstance();
        files.reset();
        files.setSearchPaths({(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string()});
        files.setWritablePath(_dir.string());
        PictureSizes::getInstance().reset();
        UserDefault::getInstance().reset();
        UserDefault::getInstance().openAt(_dir.string());
        resetGameGlobals();
        isIphone = true;
        I5Width = 44.0f;
        for (int n = 1; n <= 4; ++n)
            UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel" + std::to_string(n), 60);
        for (int t = 1; t <= 6; ++t) bottleCounter[t] = 2;
        CatActor::setSkeletonLoader([](const std::string&, const std::string&) {
            SkeletonData* data = benchCat();
            SkeletonDataHolder* holder = SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
        LogSink::getInstance().setEchoToStderr(false);
    }
    ~Bath() {
        CatActor::setSkeletonLoader(nullptr);
        Director::reset();
        UserDefault::getInstance().reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    BathRoom* enter(RenderBackend* backend) {
        Director* d = Director::getInstance();
        d->setRenderBackend(backend);
        d->runWithScene(BathRoom::createScene());
        frames(120);
        return dynamic_cast<BathRoom*>(d->getRunningScene()->getChildren().front());
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }

private:
    std::filesystem::path _dir;
};

// As the headless host runs it: logic, visit and sort, no rasterising.
void BM_BathRoomSteadyFrame(benchmark::State& state) {
    Bath bath;
    host::HeadlessRenderBackend backend;
    backend.init(1024, 768);
    bath.enter(&backend);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::getInstance()->setRenderBackend(nullptr);
}
BENCHMARK(BM_BathRoomSteadyFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn in software into a 1024 x 768 picture.
void BM_BathRoomSteadyFrameDrawn(benchmark::State& state) {
    Bath bath;
    SoftwareRenderBackend backend;
    backend.init(1024, 768);
    bath.enter(&backend);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::getInstance()->setRenderBackend(nullptr);
}
BENCHMARK(BM_BathRoomSteadyFrameDrawn)->Unit(benchmark::kMicrosecond);

// A mirror tap's photo: the capture, its rasterising, the JPEG written.
void BM_MirrorPhotoWithSave(benchmark::State& state) {
    Bath bath;
    host::HeadlessRenderBackend backend;
    backend.init(1024, 768);
    BathRoom* room = bath.enter(&backend);
    for (auto _ : state) {
        room->CapturePic(0);
        Director::getInstance()->renderNow();
        // What the frame's end would release: the last photo's render texture.
        AutoreleasePool::getInstance().drain();
    }
    Director::getInstance()->setRenderBackend(nullptr);
}
BENCHMARK(BM_MirrorPhotoWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace
