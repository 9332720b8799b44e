// The game as a player starts it: the real headless host, its script and a
// data folder that outlives the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostFixture.h"

namespace {

using testing_support::HostRun;

class HostPlay : public testing_support::HostFixture {
protected:
    HostPlay() : HostFixture("zb-play-") {}

    // One process on the test's data folder; the clock starts at 2026-01-01 00:00:00 (TZ=UTC).
    HostRun run(const std::string& script) {
        return runWith(script, "--clock '2026-01-01 00:00:00'");
    }
};

TEST_F(HostPlay, FirstLaunchShowsTheTownMapPanelWithTheFirstRunValues) {
    // The settings button lies at x 830.5 in the panel; the map's wide-screen
    // scale (0.85 about the centre) shows it at 783.
    HostRun r = run(
        "frames 2\ntree\ncalls\n"
        "get TotaleCoins\nget progressStatusOfLavel1\nget progressStatusOfLavel4\nget isInBackground\n"
        "tap 783 726\nframes 2\ntree\n");  // the settings button on the inset map
    ASSERT_EQ(r.status, 0);
    const std::string& out = r.out;
    EXPECT_TRUE(has(out, "LavelScreen name=\"lavelScreen\""));
    EXPECT_TRUE(has(out, "SettingPanal name=\"\" tag=-1 z=1000"));
    EXPECT_TRUE(has(out, "text=\"100\""));
    // On the map its own button is the dead one.
    const std::string mapButton = lineWith(out, "MenuItemImage name=\"\" tag=6 ");
    EXPECT_TRUE(has(mapButton, "pos=(756.766,726.804)")) << mapButton;
    EXPECT_TRUE(has(mapButton, "enabled=0")) << mapButton;
    EXPECT_TRUE(has(lineWith(out, "MenuItemImage name=\"\" tag=7 "), "enabled=1"));

    const std::string startUp =
        "ads init\nrating init\nanalytics init\nanalytics setUserProperty Tuftwhistle \"\"\n"
        "host call hideMoreButton ()V\n";
    EXPECT_TRUE(has(out, startUp)) << out;

    // The first panel frame's catch-up over a never-stored time keeps the first-run needs.
    EXPECT_TRUE(has(out, "TotaleCoins=100\nprogressStatusOfLavel1=0\nprogressStatusOfLavel4=50\n"
                         "isInBackground=false\n"));

    // The settings button pushes the sound settings over the map.
    const std::string last = out.substr(out.rfind("Scene name="));
    EXPECT_TRUE(has(last, "SoundSetting"));
    EXPECT_FALSE(has(last, "LavelScreen"));
}

TEST_F(HostPlay, DecayCountsFramesFromTheOneAfterTheCatchUp) {
    // Frame 1 is the catch-up; the needs are then set and 1799 counted frames
    // change nothing, the 1800th takes one point.
    HostRun r = run(
        "frames 1\n"
        "set progressStatusOfLavel1 int 50\nset progressStatusOfLavel4 int 60\n"
        "frames 1798\nget progressStatusOfLavel1\n"
        "frames 1\nget progressStatusOfLavel1\nget progressStatusOfLavel4\n"
        "frames 1\nget progressStatusOfLavel1\nget progressStatusOfLavel4\n"
        "frames 1799\nget progressStatusOfLavel1\n"
        "frames 1\nget progressStatusOfLavel1\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "progressStatusOfLavel1=50\n"
              "progressStatusOfLavel1=50\nprogressStatusOfLavel4=60\n"
              "progressStatusOfLavel1=49\nprogressStatusOfLavel4=59\n"
              "progressStatusOfLavel1=49\n"
              "progressStatusOfLavel1=48\n");
}

TEST_F(HostPlay, TimeAwayCountsOnceOnTheNextPanelFrame) {
    HostRun r = run(
        "frames 2\n"
        "set progressStatusOfLavel1 int 60\nset progressStatusOfLavel4 int 40\n"
        "background\nclock 2026-01-01 01:00:00\nforeground\n"
        "get isInBackground\nget hourForLife\n"
        "frames 1\nget progressStatusOfLavel1\nget progressStatusOfLavel4\nget isInBackground\n"
        "frames 1\nget progressStatusOfLavel1\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "isInBackground=true\nhourForLife=0\n"
              "progressStatusOfLavel1=58\nprogressStatusOfLavel4=38\nisInBackground=false\n"
              "progressStatusOfLavel1=58\n");
}

TEST_F(HostPlay, SecondLaunchAfterARestartWritesNoDefault) {
    HostRun first = run(
        "get TotaleCoins\nget IasAppLoadeFirstTime\n"
        "set TotaleCoins int 0\nset CountTv int 10\nset Mobile int 3\nset IsLampBed bool true\n"
        "set progressStatusOfLavel4 int 5\n");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "TotaleCoins=100\nIasAppLoadeFirstTime=true\n");

    HostRun second = run("get TotaleCoins\nget CountTv\nget Mobile\nget IsLampBed\nget progressStatusOfLavel4\n");
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "TotaleCoins=0\nCountTv=10\nMobile=3\nIsLampBed=true\nprogressStatusOfLavel4=5\n");
}

}  // namespace
