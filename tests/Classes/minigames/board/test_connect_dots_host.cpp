// Connect the dots as a player reaches it on the headless host, with level
// files from --assets: from the status panel's game button through the menu,
// the hint, three solved levels, the pause popup's home, a second run that
// times out, the result popup's retry and its home.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "HostFixture.h"

namespace {

using testing_support::HostRun;

// The game layer and the menu are scaled 0.85 horizontally about the centre.
float drawnX(float x) { return 512 + (x - 512) * 0.85f; }

std::string point(const char* verb, float x, float y) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %.1f %.1f\n", verb, drawnX(x), y);
    return line;
}

// Entry 4 of the menu: column 3 of the first row.
const std::string kLaunch = point("tap", 109.168f + 3 * 160, 587) + "frames 39\n" +  // the hint, opened
                            point("tap", 512, 163) + "frames 15\n";                  // its close

// The fixture levels 1..3 of the first pack are five rows of one colour
// each; the 220-point board puts cell (r, c) at (424 + 44 c, 472 − 44 r).
std::string solveRows() {
    std::string s;
    for (int r = 0; r < 5; ++r) {
        const float y = 472.0f - 44 * r;
        s += point("down", 424, y) + "frames 1\n";
        for (int c = 1; c < 5; ++c) s += point("move", 424.0f + 44 * c, y) + "frames 1\n";
        s += point("up", 600, y) + "frames 2\n";
    }
    return s + "frames 2\n";
}

const std::string kPauseHome = point("tap", 984.04f + 88, 733) + "frames 31\n" + point("tap", 620.753f, 288) + "frames 3\n";
// The clock's 20 s and the result popup's opening.
const std::string kTimeOut = "frames 1260\n";
const std::string kResultRetry = point("tap", 455.462f, 263) + "frames 3\n";
const std::string kResultHome = point("tap", 568.538f, 263) + "frames 3\n";

size_t count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// The output from the line "markN=(unset)" to the next mark.
std::string section(const std::string& out, int n) {
    const size_t at = out.find("mark" + std::to_string(n) + "=");
    if (at == std::string::npos) return "";
    return out.substr(at, out.find("mark" + std::to_string(n + 1) + "=", at) - at);
}

class ConnectDotsHost : public testing_support::HostFixture {
protected:
    ConnectDotsHost() : HostFixture("zb-dots-") {}
};

TEST_F(ConnectDotsHost, PlaysPausesEndsRetriesAndGoesHomeWithCoinsBestAndHappiness) {
    const std::string assets = "--seed 3 --assets " + std::string(ZB_FIXTURES) + "/connectdots --assets " +
                               std::string(ZB_FIXTURES) + "/../../assets";
    // Sections marked by `get` of a key nobody writes.
    auto mark = [](int n) { return "get mark" + std::to_string(n) + "\n"; };
    const std::string script =
        "frames 2\nset progressStatusOfLavel4 int 60\nset progressStatusOfLavel3 int 50\n"
        "tap 657 727\nframes 2\n" +
        kLaunch + mark(0) + "tree\n" + solveRows() + solveRows() + solveRows() + mark(1) + "tree\n" + kPauseHome +
        mark(2) + "get TotaleCoins\nget ScoreOfMiniGame4\nget progressStatusOfLavel3\n" +
        kLaunch + kTimeOut + mark(3) + "tree\nget progressStatusOfLavel3\n" + kResultRetry + mark(4) + "tree\n" +
        solveRows() + kTimeOut + kResultHome + mark(5) +
        "tree\nget TotaleCoins\nget ScoreOfMiniGame4\nget progressStatusOfLavel3\ncalls\nlog\n";
    HostRun r = runWith(script, assets);
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string first = section(r.out, 0);
    EXPECT_TRUE(has(first, "\n  ConnectDots ")) << first;
    EXPECT_TRUE(has(first, "text=\"Level 1\"")) << first;
    EXPECT_FALSE(has(first, "HintPopup")) << "closed";
    // Three levels solved: 5 + 10 + 15 points, one coin.
    const std::string solved = section(r.out, 1);
    // The fixtures end at level 3: the fourth is refused and the third shown afresh.
    EXPECT_TRUE(has(solved, "text=\"Level 3\"")) << solved;
    EXPECT_TRUE(has(solved, "text=\"30\"")) << solved;
    const std::string home = section(r.out, 2);
    EXPECT_TRUE(has(home, "TotaleCoins=101")) << home;
    EXPECT_TRUE(has(home, "ScoreOfMiniGame4=30")) << home;
    EXPECT_TRUE(has(home, "progressStatusOfLavel3=50")) << "no result popup yet";

    // The second run times out: the result popup, 5 happiness at once.
    const std::string ended = section(r.out, 3);
    EXPECT_TRUE(has(ended, "GameOverScene name=\"\" tag=5000 z=5000")) << ended;
    EXPECT_TRUE(has(ended, "progressStatusOfLavel3=55")) << ended;
    // Its retry starts from the first level, the fresh layer tagged 5000.
    const std::string retried = section(r.out, 4);
    EXPECT_TRUE(has(retried, "\n  ConnectDots name=\"\" tag=5000 z=5000")) << retried;
    EXPECT_TRUE(has(retried, "text=\"Level 1\"")) << retried;
    EXPECT_FALSE(has(retried, "GameOverScene"));

    // Home from the second result popup: back on the menu; 5 points beat
    // no best and earn no coin; another 5 happiness.
    const std::string last = section(r.out, 5);
    EXPECT_TRUE(has(last, "\n  MiniGameLavelScreen ")) << last;
    EXPECT_TRUE(has(last, "TotaleCoins=101")) << last;
    EXPECT_TRUE(has(last, "ScoreOfMiniGame4=30")) << last;
    EXPECT_TRUE(has(last, "progressStatusOfLavel3=60")) << last;
    EXPECT_TRUE(has(last, "games submitScore 30 game4"));
    EXPECT_TRUE(has(last, "games submitScore 5 game4"));
    EXPECT_TRUE(has(last, "level file 1_4.lvl refused"));
    EXPECT_EQ(count(last, "ads showFullScreen placement-full-screen"), 2u) << "one ad per result popup";
}

}  // namespace
