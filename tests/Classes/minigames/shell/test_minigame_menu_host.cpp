// The mini-game menu as a player reaches it on the headless host: the status
// panel's game button on the town map pushes it, and a game icon launches the
// game, or with a tired cat the skip-sleep popup first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostFixture.h"

namespace {

using testing_support::HostRun;

class MiniGameMenuHost : public testing_support::HostFixture {
protected:
    MiniGameMenuHost() : HostFixture("zb-menu-") {}

    // The shipped picture sizes, so the buttons are hit where they are drawn.
    HostRun run(const std::string& script) {
        return runWith(script, "--seed 3 --assets " + std::string(ZB_FIXTURES) + "/../../assets");
    }
};

// The panel's game button lies at x 683.026 on the map, drawn at 657 through
// the map's 0.85 scale about the centre; the first icon, at the top left of
// the menu's scroll view, is drawn at (169.6, 587.2).
const char* const kOpenMenu = "frames 2\ntap 657 727\nframes 2\ntree\n";
const char* const kTapFirstGame = "tap 170 587\nframes 2\ntree\n";

TEST_F(MiniGameMenuHost, TheGameButtonOpensTheMenuAndARestedCatGoesStraightIntoTheGame) {
    HostRun r = run(std::string("set progressStatusOfLavel4 int 60\n") + kOpenMenu + kTapFirstGame + "calls\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string menu = tree(r.out, 0), game = tree(r.out, 1);
    EXPECT_TRUE(has(menu, "MiniGameLavelScreen name=\"minigameLavelScreen\"")) << menu;
    EXPECT_TRUE(has(menu, "Button name=\"\" tag=1 z=1 pos=(109.168,1355.24) world=(169.593,587.24)")) << menu;
    EXPECT_TRUE(has(game, "\n  Game2048 ")) << game;
    EXPECT_FALSE(has(game, "MiniGameLavelScreen"));
    EXPECT_TRUE(has(r.out, "ads showBanner AdMob home"));
}

TEST_F(MiniGameMenuHost, ATiredCatIsOfferedTheSkipSleepPopupOverTheMenu) {
    HostRun r = run(std::string(kOpenMenu) + "set progressStatusOfLavel4 int 24\n" + kTapFirstGame);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string after = tree(r.out, 1);
    EXPECT_TRUE(has(after, "MiniGameLavelScreen name=\"minigameLavelScreen\"")) << after;
    EXPECT_TRUE(has(after, "KeepSleepScreen name=\"\" tag=5000 z=5000")) << after;
    EXPECT_FALSE(has(after, "Game2048"));
}

}  // namespace
