// The living room and the bedroom: the living room's steady frame without
// drawing (actions, updates, timers), a room entry with the cat's skeleton
// already parsed, and one photo of the camera (capture, rasterising and the
// JPEG). A frame at 60 fps is 16.7 ms. The cat is a skeleton made in code
// the size of the game's: 20 bones, the cat's 160 slots, every animation
// the rooms ask for, each turning ten bones.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/skeleton/SkeletonBuilder.h"

#include "core/GameGlobals.h"
#include "home/BedRoomView.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"
#include "home/LivingroomView.h"

using namespace eng;

namespace {

std::vector<std::string> numbered(const std::string& stem, int last) {
    std::vector<std::string> out;
    for (int i = 1; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

std::vector<std::string> catSlots() {
    std::vector<std::string> out;
    for (int n = 1; n <= 30; ++n)
        for (const char* s : {"cloth/dre_sl_ba_", "cloth/dress_", "cloth/dre_sl_fro_"}) out.push_back(s + std::to_string(n));
    for (int n = 1; n <= 10; ++n)
        for (const char* side : {"_l", "_r"}) out.push_back("cat/c_pupil_" + std::to_string(n) + side);
    for (int n = 1; n <= 5; ++n) out.push_back("other/phone_" + std::to_string(n) + "_off");
    for (const char* part : {"arm_right", "tail", "leg_left", "body", "leg_right", "head", "arm_left"})
        for (const char* kind : {"_fever", "_dirt"}) out.push_back(std::string("other/") + part + kind);
    for (const char* s : {"other/head_dentist", "other/tail_tail_hurt", "other/tail_broken_body",
                          "other/body_broken_body", "other/head_broken_body", "other/bandage", "other/head_bandage",
                          "other/body_bandage", "other/tail_bandage", "other/ear_right_bandage"})
        out.push_back(s);
    return out;
}

std::vector<std::string> catAnimations() {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& v) { out.insert(out.end(), v.begin(), v.end()); };
    add(numbered("still", 12));
    add({"still_bored1", "still_bored2", "sit_in_floor_bored", "meditation", "injury_still", "run_normal_ani",
         "run_bored_ani", "run_toilet_hungry_ani", "cat_pick", "sleep_cat_pick", "sofa_cat_pick", "slap_hit",
         "sleep1", "sleep2", "sleeped1", "sleeped2", "sleeped_still1", "sleeped_still2", "injury_broken_still",
         "floor_injury_still2", "floor_injury_still3"});
    add(numbered("mobile", 4));
    add(numbered("fart", 3));
    add(numbered("toilet_still", 4));
    add(numbered("hungry", 3));
    add(numbered("injury", 4));
    add(numbered("slap", 5));
    add(numbered("angry", 6));
    add(numbered("exited", 12));
    add(numbered("dance", 6));
    add(numbered("sofa_jump", 6));
    add(numbered("sofa_sit_still_bored", 6));
    add(numbered("take_picture", 4));
    add(numbered("sleeped_accidental_wakup", 2));
    return out;
}

SkeletonData* buildCat() {
    SkeletonBuilder b;
    b.bone("root");
    for (int i = 1; i < 20; ++i) b.bone("bone" + std::to_string(i), i < 4 ? "root" : "bone" + std::to_string(i / 4), 0, 12);
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 210, 315);
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 210, 315);
    int k = 0;
    for (const std::string& s : catSlots()) {
        const std::string bone = "bone" + std::to_string(1 + k++ % 19);
        b.slot(s, bone, s).region("default", s, s, 0, 0, 40, 40);
    }
    for (const std::string& a : catAnimations()) {
        b.animation(a, 1.0f);
        for (int i = 1; i <= 10; ++i) b.rotate("bone" + std::to_string(i), {{0, 0}, {0.5f, 15}, {1.0f, 0}});
    }
    return b.build();
}

// The engine and the game as the headless host starts them, with the cat
// made in code and the shipped picture sizes.
struct World {
    std::filesystem::path data;
    SoftwareRenderBackend backend;

    World() {
        data = std::filesystem::temp_directory_path() / "zb-bench-rooms";
        std::filesystem::create_directories(data);
        LogSink::getInstance().setEchoToStderr(false);
        Director::reset();
        FileUtils::getInstance().setSearchPaths({ZB_ASSETS});
        FileUtils::getInstance().setWritablePath(data.string());
        UserDefault::getInstance().openAt(data.string());
        PictureSizes::getInstance().reset();
        isIphone = true;
        I5Width = 44;
        CountTv = 3;  // the TV on: speakers pulse, lyrics run
        CatActor::setSkeletonLoader([](const std::string&, const std::string&) {
            SkeletonData* data = buildCat();
            SkeletonDataHolder* holder = SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
    }
    ~World() {
        Director::getInstance()->setRenderBackend(nullptr);
        Director::reset();
        if (tex) {
            tex->release();
            tex = nullptr;
        }
        CatActor::setSkeletonLoader(nullptr);
        AudioEngine::getInstance().reset();
        LogSink::getInstance().clear();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    template <class Room>
    Room* enter() {
        Director* d = Director::getInstance();
        Scene* scene = Room::createScene();
        if (d->getRunningScene()) d->replaceScene(scene);
        else d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        return dynamic_cast<Room*>(scene->getChildren().front());
    }

    // Rasterising, for the photo.
    void drawInSoftware() {
        backend.init(1024, 768);
        Director::getInstance()->setRenderBackend(&backend);
    }

    // One whole frame of the director with nothing to draw: the running
    // scene is hidden and no backend is set, so the frame is its logic
    // (scene requests, input, actions, updates, timers) and an empty draw.
    static void logicFrame() {
        Director* d = Director::getInstance();
        d->getRunningScene()->setVisible(false);
        d->mainLoop(1.0f / 60);
    }

    // The record of sounds and log lines grows with every voice; start afresh.
    static void forgetRecords() {
        AudioEngine::getInstance().reset();
        LogSink::getInstance().clear();
    }
};

void BM_LivingRoomSteadyFrameLogic(benchmark::State& state) {
    World world;
    LivingroomView* room = world.enter<LivingroomView>();
    for (int i = 0; i < 120; ++i) World::logicFrame();
    // A room that stands still would measure nothing: the fish swims on.
    const Vec2 fishBefore = room->fish->getPosition();
    TrackEntry* pose = room->cat()->getCurrent(0);
    const double poseTime = pose ? pose->getTrackTime() : -1;
    World::logicFrame();
    TrackEntry* posed = room->cat()->getCurrent(0);
    if (room->fish->getPosition() == fishBefore || !posed || (posed == pose && posed->getTrackTime() == poseTime))
        state.SkipWithError("the room does not run");
    int64_t n = 0;
    for (auto _ : state) {
        World::logicFrame();
        if (++n % 4096 == 0) {
            state.PauseTiming();
            World::forgetRecords();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LivingRoomSteadyFrameLogic)->Unit(benchmark::kMicrosecond);

template <class Room>
void roomEntry(benchmark::State& state) {
    World world;
    world.enter<Room>();  // parses the cat once into the room's cache
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.enter<Room>());
        state.PauseTiming();
        World::forgetRecords();
        state.ResumeTiming();
    }
}

void BM_LivingRoomEntryCachedSkeleton(benchmark::State& state) { roomEntry<LivingroomView>(state); }
void BM_BedRoomEntryCachedSkeleton(benchmark::State& state) { roomEntry<BedRoomView>(state); }
BENCHMARK(BM_LivingRoomEntryCachedSkeleton)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BedRoomEntryCachedSkeleton)->Unit(benchmark::kMillisecond);

void BM_LivingRoomPhoto(benchmark::State& state) {
    World world;
    world.drawInSoftware();
    LivingroomView* room = world.enter<LivingroomView>();
    for (auto _ : state) {
        room->CapturePic();
        // The capture is rasterised at once; the JPEG is written here.
        Director::getInstance()->renderNow();
    }
}
BENCHMARK(BM_LivingRoomPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
