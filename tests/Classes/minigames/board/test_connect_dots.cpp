// The connect-the-dots screen on the fixed step: levels from files on the
// search paths, scoring per solved level, the hint replay, the buttons, and
// what a refused file, an empty board, a result popup or the wide-screen
// scale must not break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"

#include "core/GameGlobals.h"
#include "minigames/board/ConnectDots.h"
#include "minigames/shell/GameOverScene.h"
#include "minigames/shell/HintPopup.h"
#include "minigames/shell/MiniGameShell.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findByTag;
using testing_support::findFirst;

namespace {

class ConnectDotsScreen : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& files = FileUtils::getInstance();
        files.addSearchPath(std::string(ZB_FIXTURES) + "/connectdots");
        files.addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        PictureSizes::getInstance().reset();
        WhichGameMiniGame = ConnectDots::kGameNumber;
    }

    ConnectDots* start() {
        runScene(ConnectDots::createScene());
        game = findFirst<ConnectDots>();
        step(1);  // the level loads on the frame after the build
        return game;
    }

    Vec2 world(int row, int column) const { return game->convertToWorldSpace(game->cellCentre(row, column)); }

    // Every colour of a rows level dragged along its row by a finger.
    void solveRows() {
        const int n = game->board().boardSize();
        for (int r = 0; r < game->board().colourCount(); ++r) {
            touchDown(world(r, 0).x, world(r, 0).y);
            for (int c = 1; c < n; ++c) touchMove(world(r, c).x, world(r, c).y);
            touchUp(world(r, n - 1).x, world(r, n - 1).y);
        }
        step(1);
    }

    void tapCell(int row, int column) {
        tap(world(row, column).x, world(row, column).y);
        step(1);
    }

    ConnectDots* game = nullptr;
};

TEST_F(ConnectDotsScreen, GameFourLaunchesThisScreen) {
    runEmptyScene();
    ASSERT_TRUE(MiniGameShell::launch(ConnectDots::kGameNumber));
    step(2);
    game = findFirst<ConnectDots>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->hasLevel());
}

TEST_F(ConnectDotsScreen, FirstLevelShowsItsDotsLabelsAndCells) {
    start();
    ASSERT_TRUE(game->hasLevel());
    EXPECT_EQ(game->levelLabel()->getString(), "Level 1");
    EXPECT_EQ(game->totalLabel()->getString(), "/5");
    EXPECT_EQ(game->movesLabel()->getString(), "0");
    EXPECT_TRUE(game->marker(0, 0)->isVisible());
    EXPECT_FALSE(game->marker(5, 0)->isVisible());
    EXPECT_EQ(game->marker(4, 1)->getPosition(), game->cellCentre(4, 4));
    // Without the sheet the pipe pieces still have their pictures' size.
    EXPECT_EQ(game->cellSprite(0, 0)->getContentSize(), Size(44, 44));
    touchDown(world(0, 0).x, world(0, 0).y);
    touchMove(world(0, 1).x, world(0, 1).y);
    step(1);
    EXPECT_TRUE(game->cellSprite(0, 1)->isVisible());
    EXPECT_EQ(game->cellSprite(0, 1)->getContentSize(), Size(44, 44));
    EXPECT_EQ(game->board().moves(), 1);
    EXPECT_EQ(game->fillLabel()->getString(), "board: 8%");
}

TEST_F(ConnectDotsScreen, ButtonsAndMovesLabelsEndUpOnTheScreen) {
    start();
    const Rect screen(0, 0, 1024, 768);
    std::vector<const Node*> nodes = {game->movesLabel(), game->movesTitle(), game->totalLabel(),
                                      game->levelLabel()};
    for (int b = 0; b < ConnectDots::kButtonCount; ++b) nodes.push_back(game->button(ConnectDots::Button(b)));
    for (const Node* node : nodes) {
        const Vec2 centre = testing_support::worldCentre(node);
        EXPECT_TRUE(screen.containsPoint(centre)) << "node at " << centre.x << ", " << centre.y;
    }
    // The buttons take the touch where they are drawn: the replay button resets.
    solveRows();  // level 1 solved: level 2 loads
    touchDown(world(0, 0).x, world(0, 0).y);
    touchUp(world(0, 0).x, world(0, 0).y);
    step(1);
    ASSERT_EQ(game->board().moves(), 1);
    tapOn(game->button(ConnectDots::kReset));
    step(1);
    EXPECT_EQ(game->board().moves(), 0);
}

TEST_F(ConnectDotsScreen, EachSolvedLevelScoresMoreAndLoadsTheNext) {
    start();
    const int scores[] = {5, 15, 30};
    const int coins[] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
        solveRows();
        EXPECT_EQ(SCORE, scores[k]) << "level " << k + 1;
        EXPECT_EQ(CoinCount, coins[k]);
        EXPECT_EQ(game->levelInRun(), k + 2);
        EXPECT_EQ(game->progress(k + 1), 4);
    }
}

TEST_F(ConnectDotsScreen, EverySolvedLevelStartsTwentySecondsAfresh) {
    start();
    step(1100);
    solveRows();
    step(1150);
    EXPECT_EQ(findByTag(5000, game), nullptr);
    step(60);
    EXPECT_NE(findByTag(5000, game), nullptr);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(_pack, 0);
    EXPECT_TRUE(game->hud().timerBar->isPaused());
    EXPECT_FALSE(game->hud().pauseItem->isEnabled());
    EXPECT_FALSE(game->isScheduled(schedule_selector(ConnectDots::updateTime)));
}

TEST_F(ConnectDotsScreen, TheHintComesSixFramesInAndTheClockEndsTheRestAfterItsClose) {
    IsFromLevelScreen = true;
    runScene(ConnectDots::createScene());
    game = findFirst<ConnectDots>();
    step(4);  // the build's frame is the first
    EXPECT_EQ(findFirst<HintPopup>(), nullptr);
    step(1);
    auto* hint = findFirst<HintPopup>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getTag(), 5000);
    step(600);  // the clock waits under the hint
    hint->buttonCallback(hint->closeItem());
    int frames = 0;
    while (game->hud().percentage() > 0 && frames < 2000) {
        step(1);
        ++frames;
    }
    // 20 s less the five frames it ran before the hint (an action's first
    // step, on the build's frame, applies no time).
    EXPECT_EQ(frames, 1195);
    EXPECT_NE(findFirst<GameOverScene>(), nullptr) << "the clock's poll runs after the actions";
}

TEST_F(ConnectDotsScreen, PreviousAndNextSlideWithinThePack) {
    start();
    game->button(ConnectDots::kPrevious)->activate();  // level 1: nothing before it
    game->button(ConnectDots::kNext)->activate();      // level 2 not reached yet
    step(2);
    EXPECT_EQ(current, 1);
    solveRows();
    ASSERT_EQ(current, 2);
    game->button(ConnectDots::kPrevious)->activate();
    step(2);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(game->levelLabel()->getString(), "Level 1");
    EXPECT_EQ(game->button(ConnectDots::kNext)->getOpacity(), 255);
    game->button(ConnectDots::kNext)->activate();
    step(2);
    EXPECT_EQ(current, 2);
}

TEST_F(ConnectDotsScreen, LastLevelOfAPackLeadsToTheNextPackAndNextStopsThere) {
    current = 25;
    start();
    solveRows();
    EXPECT_EQ(_pack, 1);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(game->levelLabel()->getString(), "Level 26");
    EXPECT_EQ(game->boardPicture()->getFileName(), "game_screen_board_6x6.png");
    EXPECT_EQ(game->board().boardSize(), 6);

    // Level 26 is marked reachable for every pack, yet pack 1 ends at 25.
    game->Load(25);
    ASSERT_EQ(current, 25);
    ASSERT_NE(game->progress(26), 0);
    EXPECT_EQ(game->button(ConnectDots::kNext)->getOpacity(), 127);
    game->button(ConnectDots::kNext)->activate();
    step(2);
    EXPECT_EQ(current, 25);
    EXPECT_FALSE(logged("2_26.lvl"));
    EXPECT_EQ(ConnectDots::lastLevelOf(2), 75);
}

TEST_F(ConnectDotsScreen, RefusedNextLevelShowsTheLastOneAfreshAndCannotScoreAgain) {
    current = 3;
    start();
    solveRows();
    ASSERT_EQ(SCORE, 5);
    EXPECT_TRUE(logged("1_4.lvl"));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(game->levelLabel()->getString(), "Level 3");
    EXPECT_EQ(game->board().moves(), 0);
    EXPECT_EQ(game->board().filledCells(), 0);
    tapCell(0, 0);
    tapCell(2, 2);
    EXPECT_EQ(SCORE, 5);

    // A file that breaks the board's limits keeps level 3 too.
    game->Load(9);
    EXPECT_TRUE(logged("1_9.lvl"));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(game->board().boardSize(), 5);
    EXPECT_EQ(game->levelLabel()->getString(), "Level 3");
}

TEST_F(ConnectDotsScreen, RefusedFirstLevelLeavesAnEmptyBoardThatNeverScores) {
    _pack = 2;
    current = 60;
    start();
    EXPECT_FALSE(game->hasLevel());
    EXPECT_TRUE(logged("3_60.lvl"));
    EXPECT_EQ(game->board().colourCount(), 0);
    tap(512, 384);
    step(1);
    game->button(ConnectDots::kHints)->activate();
    step(30);
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(game->hintsLeft(), ConnectDots::kHintsPerScreen);
}

TEST_F(ConnectDotsScreen, UnderAPopupTheButtonsAndTouchesDoNothing) {
    start();
    solveRows();  // level 2 is up and reachable from level 1
    touchDown(world(0, 0).x, world(0, 0).y);
    touchUp(world(0, 0).x, world(0, 0).y);
    step(1);
    // The time-out's reset of the level, under the result popup.
    current = 1;
    Layer* popup = Layer::create();
    game->addChild(popup, 5000, 5000);
    step(1);
    for (int b = 0; b < ConnectDots::kButtonCount; ++b) game->button(ConnectDots::Button(b))->activate();
    step(3);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(game->levelLabel()->getString(), "Level 2");
    EXPECT_EQ(game->board().moves(), 1);
    EXPECT_EQ(game->hintsLeft(), ConnectDots::kHintsPerScreen);
    EXPECT_FALSE(game->replayRunning());
    tapCell(1, 0);
    EXPECT_NE(game->board().activeColour(), 2);
}

TEST_F(ConnectDotsScreen, HintReplayRunsPathCountPlusThreeTimesSixFramesApart) {
    start();
    ASSERT_EQ(game->board().pathOf(0).count, 5);
    game->button(ConnectDots::kHints)->activate();
    ASSERT_TRUE(game->replayRunning());
    // Each run takes one queued touch: 5 path points, 2 to settle, 1 to end.
    std::vector<int> runs;
    size_t queued = game->queuedHintTouches();
    ASSERT_EQ(queued, 8u);
    for (int frame = 1; frame <= 80; ++frame) {
        step(1);
        if (game->queuedHintTouches() < queued) runs.push_back(frame);
        queued = game->queuedHintTouches();
    }
    ASSERT_EQ(runs.size(), 8u);
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i] - runs[i - 1], 6) << "run " << i;
    EXPECT_FALSE(game->replayRunning());
    EXPECT_TRUE(game->board().isConnected(1));
    EXPECT_EQ(game->hintsLeft(), 4);
    EXPECT_EQ(game->hintCounter()->getString(), "4");
}

TEST_F(ConnectDotsScreen, ReplayAndDiagonalStepsReachEdgeCellsThroughTheWideScale) {
    _pack = 2;
    start();
    ASSERT_EQ(game->board().boardSize(), 7);
    if (game->getScaleX() == 1.0f) game->setScaleX(0.85f);  // as the wide-screen frame sets it
    for (int hint = 1; hint <= 5; ++hint) {
        game->button(ConnectDots::kHints)->activate();
        step(6 * (7 + 3) + 1);
        EXPECT_TRUE(game->board().isConnected(hint)) << "hint " << hint;
    }
    EXPECT_EQ(game->button(ConnectDots::kHints)->getOpacity(), 127);
    game->button(ConnectDots::kHints)->activate();
    EXPECT_FALSE(game->replayRunning());

    // A real diagonal drag from the edge dot of colour 6 passes its old row.
    touchDown(world(5, 6).x, world(5, 6).y);
    touchMove(world(6, 5).x, world(6, 5).y);
    step(1);
    EXPECT_EQ(game->board().at(5, 5).colour, 6);
    EXPECT_EQ(game->board().at(5, 5).occupied, 1);
}

}  // namespace
