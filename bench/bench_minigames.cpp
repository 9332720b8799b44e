// Mini-game benchmarks against the 16.7 ms frame. Built by the release
// preset; not run by the tests.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "minigames/shell/MiniGameLavelScreen.h"

using namespace eng;

// --- the menu: building it as the panel's game button does (34 buttons, 34
// labels, the scroll view) and one frame with it on screen ---
namespace menu_bench {

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path();

// A fresh engine with the game's picture sizes and the wide-screen globals
// as start-up sets them, on an empty scene.
void startEngine() {
    Director::reset();
    UserDefault::getInstance().useMemoryBackend();
    FileUtils::getInstance().addSearchPath((kSource / "assets").string());
    PictureSizes::getInstance().reload();
    resetGameGlobals();
    isIphone = true;
    I5Width = 44.0f;
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->mainLoop(1.0f / 60);
}

void BM_BuildMiniGameMenu(benchmark::State& state) {
    startEngine();
    for (auto _ : state) {
        Scene* menu = MiniGameLavelScreen::createScene();
        benchmark::DoNotOptimize(menu);
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::reset();
}
BENCHMARK(BM_BuildMiniGameMenu)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTheMiniGameMenu(benchmark::State& state) {
    startEngine();
    Director::getInstance()->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
    for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::reset();
}
BENCHMARK(BM_FrameWithTheMiniGameMenu)->Unit(benchmark::kMicrosecond);

}  // namespace menu_bench
