// Connect-the-dots strokes on small boards, without a screen: caps, cuts and
// their regrowth, the diagonal rule, the move count, ratings, undo, reset and
// the solved test.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"

#include "minigames/board/ConnectDotsBoard.h"

namespace {

using Kind = ConnectDotsBoard::TouchKind;
using Cell = std::pair<int, int>;  // row, column

struct Recorder : ConnectDotsBoard::Observer {
    std::vector<int> solvedWith;
    int connectedSounds = 0;
    void solved(int rating) override { solvedWith.push_back(rating); }
    void colourConnected(int) override { ++connectedSounds; }
};

// Cells 10 points apart, cell (0, 0) centred at (5, 95); dots a little smaller.
class Strokes : public ::testing::Test {
protected:
    void load(const std::string& text) {
        ConnectDotsLevel level;
        std::string error;
        ASSERT_TRUE(ConnectDotsLevel::parse(text, level, error)) << error;
        ConnectDotsBoard::Geometry g;
        g.firstCentre = {5, 95};
        g.step = 10;
        g.cellBoxWidth = g.cellBoxHeight = 10;
        g.dotBoxWidth = g.dotBoxHeight = 9;
        board.setGeometry(g);
        board.setObserver(&recorder);
        board.load(level);
    }
    ConnectDotsBoard::Point at(Cell c) const { return board.cellCentre(c.first, c.second); }
    void begin(Cell c) { board.strokeBegan(at(c), Kind::Real); }
    // Each cell twice, as a finger sends several moves per cell (a cut takes one).
    void moveThrough(const std::vector<Cell>& cells, Kind kind = Kind::Real) {
        for (Cell c : cells) {
            board.strokeMoved(at(c), kind);
            board.strokeMoved(at(c), kind);
        }
    }
    void stroke(Cell from, const std::vector<Cell>& cells) {
        begin(from);
        moveThrough(cells);
        board.strokeEnded();
    }
    const cell& c(Cell x) const { return board.at(x.first, x.second); }

    ConnectDotsBoard board;
    Recorder recorder;
};

// Two colours in rows: 1 along row 0, 2 along row 1.
const char* kTwoRows = "2\n1 a 0 0\n1 a 0 1\n2 b 1 0\n2 b 1 1\n";
// Colour 1 along row 0 of a 4 x 4 board; colour 2's dots below it.
const char* kCrossing = "4\n1 a 0 0\n1 a 0 1\n1 a 0 2\n1 a 0 3\n2 b 1 2\n2 b 2 2\n2 b 3 2\n";

TEST_F(Strokes, AdjacentDotsConnectAtOnceWithFacingCaps) {
    load(kTwoRows);
    begin({0, 0});
    moveThrough({{0, 1}});
    EXPECT_TRUE(board.isConnected(1));
    EXPECT_EQ(recorder.connectedSounds, 1);
    EXPECT_EQ(c({0, 0}).shape, 7);  // exit cap to the right
    EXPECT_EQ(c({0, 1}).shape, 9);  // entry cap from the left
    board.strokeEnded();
    EXPECT_EQ(board.activeColour(), 0);
    EXPECT_EQ(board.heldColour(), 1);
}

TEST_F(Strokes, PathShapesAlongATurn) {
    load("3\n1 a 0 0\n1 a 0 1\n1 a 1 1\n1 a 2 1\n1 a 2 0\n2 b 0 2\n2 b 1 2\n2 b 2 2\n");
    stroke({0, 0}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}});
    EXPECT_TRUE(board.isConnected(1));
    // right, down, down, left
    EXPECT_EQ(c({0, 0}).shape, 7);
    EXPECT_EQ(c({0, 1}).shape, 3);  // right -> down
    EXPECT_EQ(c({1, 1}).shape, 0);  // straight down
    EXPECT_EQ(c({2, 1}).shape, 4);  // down -> left
    EXPECT_EQ(c({2, 0}).shape, 7);  // entry cap from the right
}

TEST_F(Strokes, CutAndRegrowthFollowTheCutPointsSavedOrder) {
    load(kCrossing);
    stroke({0, 0}, {{0, 1}, {0, 2}, {0, 3}});
    ASSERT_TRUE(board.isConnected(1));
    const int64_t savedOf01 = c({0, 1}).order;

    begin({1, 2});
    board.strokeMoved(at({0, 2}), Kind::Real);  // cuts colour 1 from (0, 2) to its end
    EXPECT_TRUE(board.isCut(1));
    for (Cell x : {Cell{0, 2}, Cell{0, 3}}) {
        EXPECT_EQ(c(x).occupied, 0);
        EXPECT_EQ(c(x).cut, 1);
    }
    EXPECT_EQ(c({0, 1}).occupied, 1);
    board.strokeMoved(at({0, 2}), Kind::Real);  // enters the freed cell
    EXPECT_EQ(c({0, 2}).colour, 2);
    moveThrough({{0, 1}});  // along colour 1 towards its start: cut and entered
    EXPECT_EQ(c({0, 1}).colour, 2);
    EXPECT_EQ(c({0, 1}).savedOrder, savedOf01);

    // Withdrawing one cell gives (0, 1) back: its saved order is below the cut point's.
    moveThrough({{0, 2}});
    EXPECT_EQ(c({0, 1}).occupied, 1);
    EXPECT_EQ(c({0, 1}).colour, 1);
    EXPECT_EQ(c({0, 1}).order, savedOf01);
    EXPECT_EQ(c({0, 3}).occupied, 0);
    EXPECT_TRUE(board.isCut(1));

    // Leaving the path restores all of it.
    moveThrough({{1, 2}});
    for (Cell x : {Cell{0, 2}, Cell{0, 3}}) {
        EXPECT_EQ(c(x).occupied, 1);
        EXPECT_EQ(c(x).colour, 1);
        EXPECT_EQ(c(x).cut, 0);
    }
    EXPECT_EQ(c({0, 2}).shape, 1);
    EXPECT_FALSE(board.isCut(1));
    board.strokeEnded();
    EXPECT_TRUE(board.isConnected(1));
}

TEST_F(Strokes, EndingWhileCutLeavesTheCutPartEmptyAndUnconnected) {
    load(kCrossing);
    stroke({0, 0}, {{0, 1}, {0, 2}, {0, 3}});
    begin({1, 2});
    moveThrough({{0, 2}});
    board.strokeEnded();
    EXPECT_FALSE(board.isConnected(1));
    EXPECT_EQ(c({0, 2}).colour, 2);
    EXPECT_EQ(c({0, 3}).occupied, 0);
    EXPECT_EQ(c({0, 3}).cut, 0);
    // A later stroke of colour 2 withdrawing brings nothing back.
    stroke({1, 2}, {});
    EXPECT_EQ(c({0, 3}).occupied, 0);
}

TEST_F(Strokes, ConnectedColourOnlyWalksBackAlongItsOwnPath) {
    load(kCrossing);
    begin({1, 2});
    moveThrough({{2, 2}, {3, 2}});
    ASSERT_TRUE(board.isConnected(2));
    moveThrough({{3, 3}});  // another cell: nothing
    EXPECT_EQ(c({3, 3}).occupied, 0);
    moveThrough({{2, 2}});  // back along its path: disconnects
    EXPECT_FALSE(board.isConnected(2));
    EXPECT_EQ(c({3, 2}).occupied, 0);
    EXPECT_EQ(c({2, 2}).shape, 6);
}

struct Diagonal {
    const char* name;
    std::vector<std::pair<Cell, std::vector<Cell>>> before;  // strokes drawn first
    Cell through;                                              // the cell the corner passes
};

class DiagonalRule : public Strokes, public ::testing::WithParamInterface<Diagonal> {};

// Colour 1's dots at (1, 1) and (2, 2) of a 4 x 4 board; colour 2 along row 0
// and down column 3, colour 3 down column 0.
const char* kDiagonal =
    "4\n1 a 1 1\n1 a 1 2\n1 a 2 2\n2 b 0 0\n2 b 0 1\n2 b 0 2\n2 b 0 3\n2 b 1 3\n2 b 2 3\n2 b 3 3\n"
    "3 c 1 0\n3 c 2 0\n3 c 3 0\n3 c 3 1\n3 c 3 2\n";

TEST_P(DiagonalRule, CornerPassesTheFreeCellOfTheOldRowFirst) {
    load(kDiagonal);
    for (const auto& [from, cells] : GetParam().before) stroke(from, cells);
    begin({1, 1});
    board.strokeMoved(at({2, 2}), Kind::Real);
    const Cell t = GetParam().through;
    EXPECT_EQ(c(t).colour, 1);
    EXPECT_EQ(c(t).occupied, 1);
    board.strokeMoved(at({2, 2}), Kind::Real);
    EXPECT_TRUE(board.isConnected(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagonalRule,
                         ::testing::Values(Diagonal{"old row free", {}, {1, 2}},
                                           Diagonal{"old row of another path",
                                                    {{{1, 0}, {{2, 0}, {2, 1}}}, {{0, 0}, {{0, 1}, {0, 2}, {1, 2}}}},
                                                    {2, 1}}),
                         testing_support::CaseName());

TEST_F(Strokes, HintStepsTakeNoDiagonalRule) {
    load(kDiagonal);
    board.strokeBegan(at({1, 1}), Kind::Hint);
    board.strokeMoved(at({2, 2}), Kind::Hint);
    EXPECT_EQ(c({1, 2}).occupied, 0);
    EXPECT_EQ(c({2, 1}).occupied, 0);
}

// Stroke scripts on the two-row board: 'c1' connects colour 1, 't2' taps
// colour 2's first dot and ends.
struct MoveCount {
    const char* name;
    std::vector<std::string> script;
    int moves;
    int rating;  // 0: not solved
};

class MovesAndRatings : public Strokes, public ::testing::WithParamInterface<MoveCount> {
protected:
    void run(const std::string& step) {
        const int colour = step[1] - '0';
        const int row = colour - 1;
        if (step[0] == 'c') stroke({row, 0}, {{row, 1}});
        if (step[0] == 't') stroke({row, 0}, {});
    }
};

TEST_P(MovesAndRatings, MovesCountAndRatingFollow) {
    load(kTwoRows);
    for (const std::string& s : GetParam().script) run(s);
    EXPECT_EQ(board.moves(), GetParam().moves);
    if (GetParam().rating)
        EXPECT_EQ(recorder.solvedWith, std::vector<int>{GetParam().rating});
    else
        EXPECT_TRUE(recorder.solvedWith.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovesAndRatings,
    ::testing::Values(MoveCount{"one stroke per colour rates 4", {"c1", "c2"}, 2, 4},
                      MoveCount{"one more rates 3", {"t2", "c1", "c2"}, 3, 3},
                      MoveCount{"two more rate 2", {"t2", "t1", "c2", "c1"}, 4, 2},
                      MoveCount{"active colour again counts none", {"t1", "t1", "t1"}, 1, 0},
                      MoveCount{"held colour again counts none", {"c1", "c1"}, 1, 0},
                      MoveCount{"another colour counts one", {"t1", "t2"}, 2, 0}),
    testing_support::CaseName());

TEST_F(Strokes, ContinuingAPathCountsOnlyWhenAnotherColourIsHeld) {
    load("3\n1 a 0 0\n1 a 0 1\n1 a 0 2\n2 b 1 0\n2 b 1 1\n2 b 1 2\n3 c 2 0\n3 c 2 1\n3 c 2 2\n");
    stroke({0, 0}, {{0, 1}});  // colour 1 half drawn: active 1
    stroke({1, 0}, {{1, 1}, {1, 2}});  // colour 2 connected: held 2
    ASSERT_EQ(board.moves(), 2);
    stroke({0, 1}, {{0, 2}});  // colour 1 from its middle while 2 is held: one more
    EXPECT_EQ(board.moves(), 3);
    EXPECT_TRUE(board.isConnected(1));
    stroke({1, 1}, {});  // colour 2 from its middle while 1 is held: one more
    EXPECT_EQ(board.moves(), 4);
    stroke({1, 1}, {});  // nothing held, colour 2 active: none
    EXPECT_EQ(board.moves(), 4);
    EXPECT_EQ(c({1, 2}).occupied, 0);  // cut back to the touched cell
    EXPECT_EQ(c({1, 1}).shape, 9);
}

TEST_F(Strokes, UndoRestoresTheStateBeforeTheLastStroke) {
    load(kTwoRows);
    stroke({0, 0}, {{0, 1}});
    begin({1, 0});
    moveThrough({{1, 1}});
    board.strokeEnded();
    ASSERT_EQ(recorder.solvedWith.size(), 1u);
    board.undo();
    EXPECT_EQ(board.moves(), 1);
    EXPECT_TRUE(board.isConnected(1));
    EXPECT_FALSE(board.isConnected(2));
    EXPECT_EQ(board.heldColour(), 1);
    EXPECT_EQ(c({1, 0}).occupied, 0);
    EXPECT_EQ(c({0, 1}).shape, 9);
    board.undo();  // the one snapshot again
    EXPECT_EQ(board.moves(), 1);
}

TEST_F(Strokes, ResetClearsTheBoardAndCounters) {
    load(kTwoRows);
    stroke({0, 0}, {{0, 1}});
    board.reset();
    EXPECT_EQ(board.moves(), 0);
    EXPECT_FALSE(board.isConnected(1));
    EXPECT_EQ(board.heldColour(), -1);
    EXPECT_EQ(board.activeColour(), 0);
    EXPECT_EQ(board.filledCells(), 0);
    EXPECT_EQ(c({0, 0}).occupied, 0);
    EXPECT_EQ(c({0, 0}).dot, 1);
}

TEST_F(Strokes, UndoAndResetDoNothingAtZeroMoves) {
    load(kTwoRows);
    board.strokeBegan({-50, -50}, Kind::Real);  // empty space: held becomes the (no) active colour
    for (int pass = 0; pass < 2; ++pass) {
        pass == 0 ? board.undo() : board.reset();
        EXPECT_EQ(board.heldColour(), 0);
        EXPECT_EQ(board.moves(), 0);
    }
}

TEST_F(Strokes, NothingIsSolvedWithoutColours) {
    board.setObserver(&recorder);
    board.clear();
    board.strokeBegan({5, 95}, Kind::Real);
    board.strokeEnded();
    EXPECT_FALSE(board.isSolved());
    EXPECT_TRUE(recorder.solvedWith.empty());
}

}  // namespace
