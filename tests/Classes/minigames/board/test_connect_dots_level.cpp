// Connect-the-dots level files: the grammar, the dots it gives, and every
// file the board could not hold refused with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CaseName.h"

#include "minigames/board/ConnectDotsLevel.h"

namespace {

// Runs ConnectDotsLevel::parse on text it must accept and text it must refuse. Accepted text comes
// from a fixture file or is put together in the test, and two parsed levels are compared point by
// point through expectSame. Refused texts go through one parameterised test, which also checks
// that the output object keeps its old contents. A fixture that cannot be opened reads as an empty
// string, so it shows up as a failed parse and not as a file error.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ZB_FIXTURES) + "/connectdots/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Board size, colour count and point count are compared before the points, so the loops index only
// what both levels hold. A failed ASSERT leaves this helper, not the test that called it. The dots
// arrays are not compared here.
void expectSame(const ConnectDotsLevel& a, const ConnectDotsLevel& b) {
    ASSERT_EQ(a.boardSize, b.boardSize);
    ASSERT_EQ(a.colourCount, b.colourCount);
    for (int c = 0; c < a.colourCount; ++c) {
        ASSERT_EQ(a.paths[c].count, b.paths[c].count) << "colour " << c + 1;
        for (int i = 0; i < a.paths[c].count; ++i) {
            EXPECT_EQ(a.paths[c].points[i].x, b.paths[c].points[i].x);
            EXPECT_EQ(a.paths[c].points[i].y, b.paths[c].points[i].y);
        }
    }
}

TEST(ConnectDotsLevelFile, ExampleGivesPathsDotsAndColourCount) {
    ConnectDotsLevel level;
    std::string error;
    ASSERT_TRUE(ConnectDotsLevel::parse(readFixture("example.lvl"), level, error)) << error;
    EXPECT_EQ(level.boardSize, 5);
    EXPECT_EQ(level.colourCount, 2);
    ASSERT_EQ(level.paths[0].count, 3);
    ASSERT_EQ(level.paths[1].count, 3);
    // Points are (column, row); the dots are the first and last point.
    EXPECT_EQ(level.paths[0].points[1].x, 1);
    EXPECT_EQ(level.paths[0].points[1].y, 0);
    // Indexed by colour, then end, then x and y: the first colour runs from (0,0) to (2,0), the
    // second from (4,4) to (4,2).
    const float dots[2][2][2] = {{{0, 0}, {2, 0}}, {{4, 4}, {4, 2}}};
    for (int c = 0; c < 2; ++c)
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(level.dots[c][end].x, dots[c][end][0]) << c << end;
            EXPECT_EQ(level.dots[c][end].y, dots[c][end][1]) << c << end;
        }
}

TEST(ConnectDotsLevelFile, TrailingLineBreakAndWordsChangeNothing) {
    const std::string text = readFixture("example.lvl");
    ConnectDotsLevel plain, trailing, renamed;
    std::string error;
    ASSERT_TRUE(ConnectDotsLevel::parse(text, plain, error));
    ASSERT_TRUE(ConnectDotsLevel::parse(text + "\n", trailing, error));
    // The same level with other separators and words: tabs, two records on one line, spaces and
    // blank lines at the end. A record reads colour, word, row, column, so "1 b 0 1" is row 0,
    // column 1 and becomes the point x 1, y 0.
    ASSERT_TRUE(ConnectDotsLevel::parse("5\t1 a 0 0\n1 b 0 1 1 c 0 2\n2 d 4 4 2 e 3 4\n2 f 2 4  \n\n", renamed,
                                        error));
    expectSame(plain, trailing);
    expectSame(plain, renamed);
}

TEST(ConnectDotsLevelFile, TruncatedLastRecordIsDropped) {
    ConnectDotsLevel full, truncated;
    std::string error;
    const std::string text = readFixture("example.lvl");
    ASSERT_TRUE(ConnectDotsLevel::parse(text, full, error));
    // The added record has its colour, word and row but no column. It is dropped without failing
    // the parse, so the second colour keeps its three points.
    ASSERT_TRUE(ConnectDotsLevel::parse(text + "\n2 brown 1", truncated, error)) << error;
    expectSame(full, truncated);
}

// Builds count records of one colour, with the row moving fastest: for n = 14, i = 15 gives "1 w 1
// 1". Both numbers are taken modulo n to stay on the board, so past 14 * 14 = 196 records the
// cells repeat from (0,0).
std::string records(int colour, int count, int n) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::to_string(colour) + " w " + std::to_string(i % n) + " " + std::to_string((i / n) % n) + "\n";
    return s;
}

// The text is an owned string because some cases are concatenated at run time, and a plain pointer
// would outlive that temporary.
struct Refusal {
    const char* name;
    std::string text;
};

class ConnectDotsLevelRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConnectDotsLevelRefusal, FileIsRefusedAndTheOutputKept) {
    ConnectDotsLevel out;
    out.boardSize = 9;  // whatever was there stays
    std::string error;
    EXPECT_FALSE(ConnectDotsLevel::parse(GetParam().text, out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.boardSize, 9);
    // A parser that filled the output while reading would leave colours behind when a later record
    // fails, as in ColourGoesBack.
    EXPECT_EQ(out.colourCount, 0);
}

// Rows and columns count from 0, so on a board of 5 the value 5 is already outside. Colours must
// run 1, 2, 3 without a gap or a return, and each needs at least two records, one for either dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectDotsLevelRefusal,
    ::testing::Values(
        Refusal{"Empty", ""}, Refusal{"OnlyWhiteSpace", " \n\t\n"},
        Refusal{"SizeZero", "0\n1 a 0 0\n1 a 0 1\n"}, Refusal{"SizeFifteen", "15\n1 a 0 0\n1 a 0 1\n"},
        Refusal{"SizeNotANumber", "five\n1 a 0 0\n1 a 0 1\n"},
        Refusal{"FirstColourNotOne", "5\n2 a 0 0\n2 a 0 1\n"},
        Refusal{"ColourZero", "5\n0 a 0 0\n0 a 0 1\n"},
        Refusal{"ColourSkipped", "5\n1 a 0 0\n1 a 0 1\n3 b 1 0\n3 b 1 1\n"},
        Refusal{"ColourGoesBack", "5\n1 a 0 0\n1 a 0 1\n2 b 1 0\n2 b 1 1\n1 a 0 2\n"},
        Refusal{"ColourFifteen", "14\n" + [] {
            // Gives colours 1 to 15 two records each on a board of 14, so that the fifteenth
            // colour is what breaks the rules.
            std::string s;
            for (int c = 1; c <= 15; ++c) s += std::to_string(c) + " w 0 0\n" + std::to_string(c) + " w 0 1\n";
            return s;
        }()},
        Refusal{"RowOutside", "5\n1 a 0 0\n1 a 5 0\n"}, Refusal{"ColumnOutside", "5\n1 a 0 0\n1 a 0 5\n"},
        Refusal{"RowNegative", "5\n1 a -1 0\n1 a 0 0\n"},
        Refusal{"WordOf20Characters", "5\n1 abcdefghijklmnopqrst 0 0\n1 a 0 1\n"},
        Refusal{"Over200Records", "14\n" + records(1, 201, 14)},
        Refusal{"OneRecordColourFirst", "5\n1 a 0 0\n2 b 1 0\n2 b 1 1\n"},
        Refusal{"OneRecordColourLast", "5\n1 a 0 0\n1 a 0 1\n2 b 1 0\n"},
        Refusal{"NoCompleteRecord", "5\n1 a 0\n"}),
    testing_support::CaseName());

TEST(ConnectDotsLevelFile, LimitsThemselvesAreAccepted) {
    ConnectDotsLevel level;
    std::string error;
    // Every value sits one below a refused case: board 14, 14 colours, 200 records, a word of 19
    // letters. The text holds 200 + 13 * 2 = 226 records, so the limit of 200 counts per colour
    // and not per file.
    std::string text = "14\n" + records(1, 200, 14);
    for (int c = 2; c <= 14; ++c) text += std::to_string(c) + " abcdefghijklmnopqrs 13 0\n" + std::to_string(c) +
                                          " w 13 13\n";
    ASSERT_TRUE(ConnectDotsLevel::parse(text, level, error)) << error;
    EXPECT_EQ(level.colourCount, 14);
    EXPECT_EQ(level.paths[0].count, 200);
}

}  // namespace
