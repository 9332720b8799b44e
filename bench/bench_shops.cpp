// Shop benchmarks against the 16.7 ms frame: building the food shelf (60
// buttons, 180 labels) as its tab opens it, a second wardrobe opening (the
// try-on cat from the parse cache) and one frame with the food shelf open
// over a room. Built by the release preset; not run by the tests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "shop/Clothes.h"
#include "shop/MainShopScreen.h"
#include "shop/ShopFood.h"

using namespace eng;

namespace {

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path();

// A fresh engine with the game's picture sizes and a try-on cat skeleton, the
// wide-screen globals as start-up sets them, and a room running.
Scene* startRoom() {
    Director::reset();
    UserDefault::getInstance().useMemoryBackend();
    auto& files = FileUtils::getInstance();
    files.addSearchPath((kSource / "assets").string());
    files.addSearchPath((kSource / "tests" / "fixtures" / "skeleton").string());
    PictureSizes::getInstance().reload();
    resetGameGlobals();
    isIphone = true;
    I5Width = 44.0f;
    Scene* scene = Screens::createScene(ScreenKind::KitchenRoom);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60);
    return scene;
}

void BM_BuildFoodShelf(benchmark::State& state) {
    startRoom();
    for (auto _ : state) {
        ShopFood* shelf = ShopFood::create();
        benchmark::DoNotOptimize(shelf);
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::reset();
}
BENCHMARK(BM_BuildFoodShelf)->Unit(benchmark::kMillisecond);

void BM_SecondWardrobeOpening(benchmark::State& state) {
    startRoom();
    // The first opening of the run parses the skeleton.
    Clothes::create();
    AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        Clothes* wardrobe = Clothes::create();
        benchmark::DoNotOptimize(wardrobe);
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::reset();
}
BENCHMARK(BM_SecondWardrobeOpening)->Unit(benchmark::kMillisecond);

void BM_FrameWithTheFoodShelfOpen(benchmark::State& state) {
    Scene* scene = startRoom();
    Node* kitchen = scene->getChildren().front();
    MainShopScreen* frame = MainShopScreen::create();
    kitchen->addChild(frame, 5000, 5000);
    frame->addSubShop(MainShopScreen::kFoodShop);
    // Past the slide-in and the shelf's own scroll.
    for (int i = 0; i < 120; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::reset();
}
BENCHMARK(BM_FrameWithTheFoodShelfOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
