// Mini-game benchmarks against the 16.7 ms frame. Built by the release
// preset; not run by the tests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/Screens.h"
#include "minigames/board/ConnectDotsBoard.h"
#include "minigames/board/ConnectDotsLevel.h"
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

// ---- connect the dots: a stroke move on a full 14 x 14 board ----
namespace connect_dots_bench {

// Fourteen colours, one per row; every row drawn but the first, which is
// drawn to its middle, so each move scans a full board.
ConnectDotsBoard& fullBoard() {
    static ConnectDotsBoard board;
    static const bool built = [] {
        std::string text = "14\n";
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 14; ++c)
                text += std::to_string(r + 1) + " w " + std::to_string(r) + " " + std::to_string(c) + "\n";
        ConnectDotsLevel level;
        std::string error;
        ConnectDotsLevel::parse(text, level, error);
        ConnectDotsBoard::Geometry g;
        g.firstCentre = {5, 135};
        g.step = 10;
        g.cellBoxWidth = g.cellBoxHeight = 10;
        g.dotBoxWidth = g.dotBoxHeight = 9;
        board.setGeometry(g);
        board.load(level);
        for (int r = 13; r >= 0; --r) {
            board.strokeBegan(board.cellCentre(r, 0), ConnectDotsBoard::TouchKind::Real);
            const int end = r == 0 ? 7 : 13;
            for (int c = 1; c <= end; ++c) board.strokeMoved(board.cellCentre(r, c), ConnectDotsBoard::TouchKind::Real);
            if (r != 0) board.strokeEnded();
        }
        return true;
    }();
    (void)built;
    return board;
}

// The finger goes one cell on and back: an entry and a back-up in turn.
void BM_ConnectDotsStrokeMoveFullBoard(benchmark::State& state) {
    ConnectDotsBoard& board = fullBoard();
    const ConnectDotsBoard::Point on = board.cellCentre(0, 8), back = board.cellCentre(0, 7);
    board.strokeMoved(back, ConnectDotsBoard::TouchKind::Real);  // where an earlier run may have left it
    if (board.activeColour() != 1 || board.lastCol() != 7 || board.filledCells() != 13 * 14 + 8) {
        state.SkipWithError("the board was not drawn as planned");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        board.strokeMoved(forward ? on : back, ConnectDotsBoard::TouchKind::Real);
        forward = !forward;
        benchmark::DoNotOptimize(board.filledCells());
    }
    if (board.lastCol() != (forward ? 7 : 8)) state.SkipWithError("the moves did not step on and back");
}
BENCHMARK(BM_ConnectDotsStrokeMoveFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace connect_dots_bench
