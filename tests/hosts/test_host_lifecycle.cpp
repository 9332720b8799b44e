// How a run starts and ends, through the real executable: start-up goes
// through the application holder, and every way a run ends passes the game
// through the background first, where it saves what it keeps in memory.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "HostRunner.h"
#include "core/GameGlobals.h"
#include "hosts/HeadlessHost.h"
#include "hosts/HostSession.h"

namespace fs = std::filesystem;
using testing_support::HostRun;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ending {
    const char* name;
    const char* env;     // before the command
    const char* args;    // after the data folder
    const char* script;  // "" for none
    const char* signal;  // sent after a moment, "" for none
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class RunEnding : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override { dir = testing_support::makeTempDir("zb-end-"); }
    void TearDown() override { fs::remove_all(dir); }

    // One run as the case starts it; its standard error.
    std::string start(const Ending& c) {
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC ") + c.env + " ";
        if (*c.signal) cmd += std::string("timeout -s ") + c.signal + " 2 ";
        cmd += std::string("'") + ZB_HOST_EXE + "' --data '" + (dir / "data").string() +
               "' --clock '2026-01-01 00:00:00' " + c.args;
        if (*c.script) {
            std::ofstream(dir / "first.txt") << c.script;
            cmd += " --script '" + (dir / "first.txt").string() + "'";
        }
        cmd += " </dev/null >/dev/null 2>'" + (dir / "first.err").string() + "'";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << cmd;
        return readFile(dir / "first.err");
    }
    fs::path dir;
};

TEST_P(RunEnding, PassesThroughTheBackgroundOnceThenFlushes) {
    const Ending& c = GetParam();
    const std::string err = start(c);
    // Started as on the device: the holder's hook and its "main" line.
    EXPECT_NE(err.find("main: game application created"), std::string::npos) << err;

    HostRun next = testing_support::runHost(dir, "get yearForLife\nget monthForLife\nget dayForLife\n");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "yearForLife=2026\nmonthForLife=1\ndayForLife=1\n") << "the first run's log:\n" << err;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RunEnding,
    ::testing::Values(Ending{"ScriptQuit", "", "--headless", "frames 30\nquit\n", ""},
                      Ending{"ScriptAtItsEnd", "", "--headless", "frames 30\n", ""},
                      Ending{"ScriptWithAnError", "", "--headless", "frames 30\nbogus\n", ""},
                      Ending{"FrameCap", "", "--headless --frames 30", "", ""},
                      Ending{"SigtermInRealTime", "", "--headless", "", "TERM"},
                      Ending{"CtrlCInRealTime", "", "--headless", "", "INT"},
                      Ending{"WindowFrameCap", "DISPLAY=:zb-none", "--frames 30", "", ""},
                      Ending{"WindowSigterm", "DISPLAY=:zb-none", "", "", "TERM"}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(RunEndingInTheBackground, DoesNotPassThroughItAgain) {
    const fs::path dir = testing_support::makeTempDir("zb-end-");
    // Gone to the background at 00:00:01; the run ends 100 s later.
    HostRun first = testing_support::runHost(dir, "frames 60\nbackground\nclock +100\nquit\n",
                                             "--clock '2026-01-01 00:00:00'");
    ASSERT_EQ(first.status, 0) << first.err;
    HostRun next = testing_support::runHost(dir, "get minutesForLife\nget secondsForLife\n");
    EXPECT_EQ(next.out, "minutesForLife=0\nsecondsForLife=1\n");
    fs::remove_all(dir);
}

// The inventories live in memory while the game runs (only the shops change
// them): a purchase made before `quit` is there after a restart.
class InventoryAcrossQuit : public testing_support::EngineFixture {};

TEST_F(InventoryAcrossQuit, IsKeptByTheQuitThatEndsTheRun) {
    host::HostOptions options;
    options.headless = true;
    options.dataDir = (dataDir / "data").string();
    options.scriptFile = (dataDir / "script.txt").string();
    std::ofstream(options.scriptFile) << "frames 2\nquit\n";
    {
        host::HostSession session(options);
        ASSERT_TRUE(session.start());
        foodCounter[3] = 7;
        foodValue[3][2] = 15;
        bottleCounter[2] = 4;
        std::ostringstream out, err;
        host::HeadlessHost headless(session, out, err);
        EXPECT_EQ(headless.run(), 0) << err.str();
        EXPECT_TRUE(session.inBackground());
    }
    testing_support::simulateRestart(options.dataDir);
    resetGameGlobals();
    std::ofstream(options.scriptFile) << "frames 1\n";
    host::HostSession session(options);
    ASSERT_TRUE(session.start());
    EXPECT_EQ(foodCounter[3], 7);
    EXPECT_EQ(foodValue[3][2], 15);
    EXPECT_EQ(bottleCounter[2], 4);
}

}  // namespace
