// The game as a player starts it on the headless host: it opens on the town
// map, whose world turns under the walking cat, with its birds and clouds,
// and whose sun switches to night.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "HostFixture.h"

namespace {

using testing_support::HostRun;

class TownMapHost : public testing_support::HostFixture {
protected:
    TownMapHost() : HostFixture("zb-town-") {}

    // The shipped picture sizes and the small bird skeleton of the fixtures.
    HostRun run(const std::string& script) {
        const std::string fixtures = ZB_FIXTURES;
        return runWith(
            script, "--seed 7 --assets " + fixtures + "/../../assets --assets " + fixtures + "/town");
    }
};

TEST_F(TownMapHost, TheGameStartsOnTheTurningMapWithBirdsCloudsAndANightSwitch) {
    // The first run writes the first-run defaults; the TV is then switched off.
    ASSERT_EQ(run("set CountTv int 0\n").status, 0);
    HostRun r = run(
        "frames 2\ntree\n"
        "down 800 300\nframes 30\nup 800 400\nframes 1\ntree\n"
        "tap 512 600\nframes 40\ntree\nsounds\n"
        "down 700 300\nframes 2\ncancel 700 300\nframes 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string start = tree(r.out, 0), walked = tree(r.out, 1), night = tree(r.out, 2);
    EXPECT_EQ(lines(start, "LavelScreen name=\"lavelScreen\""), 1);
    EXPECT_EQ(lines(start, "SkeletonAnimation", "anim=\"fly\""), 22);
    EXPECT_EQ(lines(start, "file=\"world_cloud_"), 72);
    EXPECT_EQ(lines(start, "size=(4000,4000)", "rot=0 "), 2);  // both world layers still unturned
    // Thirty frames of walking turned both world layers.
    EXPECT_EQ(lines(walked, "z=5 ", "size=(4000,4000)") - lines(walked, "z=5 ", "size=(4000,4000) scale=(1,1) rot=0 "),
              1);
    EXPECT_EQ(lines(night, "file=\"world_moon.png\""), 1);
    EXPECT_EQ(lines(r.out, "music play morning_birds.mp3 loop=1"), 1);
    EXPECT_EQ(lines(r.out, "music play night_bg.mp3 loop=1"), 1);
}

}  // namespace
