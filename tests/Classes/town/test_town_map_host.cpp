// The game as a player starts it on the headless host: it opens on the town
// map, whose world turns under the walking cat, with its birds and clouds,
// and whose sun switches to night.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "HostRunner.h"

namespace {

using testing_support::HostRun;

class TownMapHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ZB_HOST_EXE)) << "build the zintarobelle target first";
        dir = testing_support::makeTempDir("zb-town-");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The shipped picture sizes and the small bird skeleton of the fixtures.
    HostRun run(const std::string& script) {
        const std::string fixtures = ZB_FIXTURES;
        return testing_support::runHost(
            dir, script, "--seed 7 --assets " + fixtures + "/../../assets --assets " + fixtures + "/town");
    }

    // The output of the n-th `tree` (0-based): from its scene line to the next.
    static std::string tree(const std::string& out, int n) {
        size_t at = 0;
        for (int i = 0; i <= n; ++i) {
            at = out.find("Scene name=", i == 0 ? 0 : at + 1);
            if (at == std::string::npos) return "";
        }
        return out.substr(at, out.find("Scene name=", at + 1) - at);
    }
    static int lines(const std::string& text, const std::string& a, const std::string& b = "") {
        std::istringstream in(text);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dir;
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
