// Drives the real executable through its script interface, as a player's
// script or a later test would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRunner.h"

namespace {

using testing_support::HostRun;

// The folder belongs to the test, not to the run: two run() calls in one test share the data
// folder, so the second sees what the first saved, while the script file is written anew each
// time.
class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::makeTempDir("zb-host-"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    HostRun run(const std::string& script, const std::string& extraArgs = "") {
        return testing_support::runHost(dir, script, extraArgs);
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessHostTest, SettingsRoundTripInTheirPrintedForms) {
    // The name's value ends before the '#', with the space ahead of it dropped, so "a b # c" reads
    // back as "a b". A key that was not set prints as (unset).
    HostRun r = run(
        "# comments and blank lines are ignored\n\n"
        "set Coins int 120\nget Coins\n"
        "set Flag bool true\nget Flag\n"
        "set Ratio double 0.1\nget Ratio\n"
        "set Name string a b # c\nget Name\n"
        "get Never\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Coins=120\nFlag=true\nRatio=0.1\nName=a b\nNever=(unset)\n");
}

TEST_F(HeadlessHostTest, FlushedSettingsSurviveTheNextRun) {
    // This script has no quit: reaching its end has to save the setting too. If the first run
    // fails, the second would prove nothing, hence the ASSERT.
    ASSERT_EQ(run("set Kept int 7\n").status, 0);
    HostRun r = run("get Kept\n");
    EXPECT_EQ(r.out, "Kept=7\n");
}

TEST_F(HeadlessHostTest, TreeDescribesTheRunningScene) {
    HostRun r = run("frames 2\ntree\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    // The tree starts with the scene's own line, so the fields are looked for in that line alone.
    std::string first = r.out.substr(0, r.out.find('\n'));
    for (const char* field : {"name=\"", " tag=", " z=", " pos=(", " world=(", " size=(", " scale=(", " rot=",
                              " visible=", " opacity="})
        EXPECT_NE(first.find(field), std::string::npos) << field << " in " << first;
}

TEST_F(HeadlessHostTest, BadInputEndsWithStatusTwoAndOneLineNamingIt) {
    struct Case { const char* script; const char* args; const char* named; };
    // Most bad scripts end in "get X", which would print "X=" if the run went on past the error.
    // Sizes and seeds go just over the edge: 16385 is one more than the widest size accepted
    // below, and 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold.
    const Case cases[] = {
        {"frames 1\njump 3\nget X\n", "", "jump"},
        {"frames x\n", "", "frames"},
        {"tap 10\n", "", "tap"},
        {"cancel 10 20 30\n", "", "cancel"},
        {"ad name gameover\n", "", "ad needs"},
        {"ad planet Default closed\n", "", "planet"},
        {"ad location Default explode\n", "", "explode"},
        {"", "--bogus", "--bogus"},
        {"", "--size 10by20", "--size"},
        // Numbers that their type cannot hold are refused, never saturated or wrapped.
        {"", "--size 16385x100", "--size"},
        {"", "--size 2147483647x2147483647", "--size"},
        {"", "--size 100000x100000", "--size"},
        {"", "--frames 99999999999999999999", "--frames"},
        {"frames 99999999999999999999\nget X\n", "", "frames"},
        {"", "--seed 18446744073709551616", "--seed"},
        {"", "--seed -9223372036854775809", "--seed"},
        {"set K int 99999999999\nget X\n", "", "99999999999"},
        {"set K float 1e39\nget X\n", "", "1e39"},
        {"set K double 1e999\nget X\n", "", "1e999"},
        {"tap inf 10\nget X\n", "", "tap"},
        // The clock holds the years 1900 to 9999.
        {"clock +inf\nget X\n", "", "+inf"},
        {"clock +nan\nget X\n", "", "+nan"},
        {"clock +1e12\nget X\n", "", "+1e12"},
        {"clock 1899-12-31 23:59:59\nget X\n", "", "1899"},
        {"", "--clock '1899-12-31 23:59:59'", "--clock"},
        {"", "--clock 'tomorrow'", "--clock"},
    };
    for (const auto& c : cases) {
        // Each case runs in the same folder, so a case must not depend on settings being absent.
        HostRun r = run(c.script, c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("X="), std::string::npos) << "commands after the error must not run";
    }
}

TEST_F(HeadlessHostTest, CancelEndsATouchWithoutItsTap) {
    // The status panel's settings button on the town map (at x 783 under the
    // map's wide-screen inset): a press that ends is a tap and opens the
    // sound settings, a cancelled one opens nothing.
    struct Case { const char* end; bool opens; };
    // Both cases share the same press and differ in its end. After "up" the tree must hold
    // SoundSetting and no LavelScreen; after "cancel" it must be the other way round, so a press
    // that does nothing at all fails the first case.
    for (const Case& c : {Case{"up", true}, Case{"cancel", false}}) {
        HostRun r = run(std::string("frames 2\ndown 783 726\nframes 1\n") + c.end + " 783 726\nframes 2\ntree\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("SoundSetting") != std::string::npos, c.opens) << c.end;
        EXPECT_EQ(r.out.find("LavelScreen") == std::string::npos, c.opens) << c.end;
    }
}

TEST_F(HeadlessHostTest, NumbersAtTheEdgesOfTheirRangesAreTaken) {
    // The accepted side of the limits refused above: the seed is 2^64 - 1 and the frame cap 2^63 -
    // 1. The clock is moved by one second to 23:59:59 on the last day of 9999, then about 237
    // years forward from 2026 and back again with a negative offset, more seconds than 32 bits can
    // count.
    HostRun r = run(
        "set Big int 2147483647\nget Big\nset Small int -2147483648\nget Small\n"
        "set F float 3.4e38\nget F\n"
        "clock 9999-12-31 23:59:58\nclock +1\nclock 2026-01-01 00:00:00\nclock +7.5e9\nclock +-7.5e9\n"
        "frames 1\nquit\n",
        "--size 16384x2 --seed 18446744073709551615 --frames 9223372036854775807");
    EXPECT_EQ(r.status, 0) << r.err;
    // The float comes back in its printed form, 3.4e+38, not as it was typed.
    EXPECT_EQ(r.out, "Big=2147483647\nSmall=-2147483648\nF=3.4e+38\n");
}

TEST_F(HeadlessHostTest, EveryRunLogsTheSeedThatReplaysIt) {
    // Takes the digits after the tag as text, so a seed of full 64-bit size needs no conversion.
    // Without the tag it gives "none", which the first check below rules out.
    auto seedOf = [](const HostRun& r) {
        const std::string tag = "random seed ";
        size_t at = r.err.find(tag);
        if (at == std::string::npos) return std::string("none");
        at += tag.size();
        return r.err.substr(at, r.err.find_first_not_of("0123456789", at) - at);
    };
    const std::string a = seedOf(run("quit\n")), b = seedOf(run("quit\n"));
    EXPECT_NE(a, "none");
    EXPECT_NE(a, b) << "two launches without --seed drew the same sequence";
    // A run given a seed still logs that seed, but without the hint on how to replay it.
    HostRun replay = run("quit\n", "--seed " + a);
    EXPECT_EQ(seedOf(replay), a);
    EXPECT_EQ(replay.err.find("replay this run"), std::string::npos);
}

TEST_F(HeadlessHostTest, FramesOptionCapsTheRun) {
    // The cap counts frames over the whole script: 5 run before "get A", the next command reaches
    // 10 after 5 more, and the run ends there with status 0, so "get B" prints nothing.
    HostRun r = run("frames 5\nget A\nframes 100\nget B\n", "--frames 10");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "A=(unset)\n");
}

}  // namespace
