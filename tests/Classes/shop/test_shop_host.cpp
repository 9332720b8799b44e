// The shops as a player reaches them in the real game executable: the status
// panel's shop button on every screen, the free video paid through the ad
// stand-in, the countdown across launches on a set clock, and a kill right
// after a purchase. Taps are at the places the player sees: the screens
// scale themselves by 0.85 about x 512, so x_seen = 512 + (x - 512) · 0.85.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostFixture.h"

namespace {

using testing_support::HostRun;

const std::string kAssets = std::string(ZB_FIXTURES) + "/../../assets";

// The panel's shop button (816.246 + 88) and the frame's home button
// (56.5 - 88), coins tab (521.287 + 88) on the top row.
const std::string kOpenShop = "tap 845 727\nframes 31\n";
const std::string kCloseShop = "tap 50 727\nframes 2\n";
const std::string kCoinsTab = "tap 595 727\nframes 31\n";

// The text after the first line that contains the marker.
std::string after(const std::string& out, const std::string& marker) {
    size_t at = out.find(marker);
    return at == std::string::npos ? "" : out.substr(at + marker.size());
}

// Up to the first line that contains the marker.
std::string before(const std::string& out, const std::string& marker) {
    size_t at = out.find(marker);
    return at == std::string::npos ? out : out.substr(0, at);
}

class ShopHost : public testing_support::HostFixture {
protected:
    ShopHost() : HostFixture("zb-shop-") {}

    std::string args(const std::string& clock) const {
        return "--assets '" + kAssets + "' --clock '" + clock + "'";
    }
    HostRun run(const std::string& script, const std::string& clock = "2026-01-01 00:00:00") {
        return runWith(script, args(clock));
    }

    // Runs the script on a live process and kills it (SIGKILL, no chance to
    // save) as soon as its output holds `until`. The output up to then.
    std::string runAndKill(const std::string& script, const std::string& until) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return "";
        const std::string cmd = std::string("exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC '") +
                                ZB_HOST_EXE + "' --headless --data '" + (dir / "data").string() +
                                "' --script - " + args("2026-01-01 00:00:00") + " 2>/dev/null";
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        // The script stays open: the game waits for more, as if still played.
        if (write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) ADD_FAILURE();
        std::string got;
        pollfd p{out[0], POLLIN, 0};
        while (!has(got, until) && poll(&p, 1, 30000) > 0) {
            char buf[4096];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(in[1]);
        close(out[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill";
        return got;
    }
};

TEST_F(ShopHost, PanelShopButtonOpensAndHomeClosesTheFrameOnEveryScreen) {
    // Need buttons 1..4 (x 58.167, 132.834, 207.5, 282.167, less 88) open the
    // rooms; the room's map button (668.766 + 88) goes back to the map.
    const char* const screens[] = {"", "tap 51 723\nframes 2\n", "tap 115 723\nframes 2\n",
                                   "tap 178 723\nframes 2\n", "tap 242 723\nframes 2\n"};
    std::string script = "frames 2\n";
    for (const char* go : screens) {
        script += go;
        script += kOpenShop + "get opened\ntree\n" + kCloseShop + "get closed\ntree\n";
    }
    HostRun r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const char* const expected[] = {"LavelScreen", "BathRoom", "KitchenRoom", "LivingroomView", "BedRoomView"};
    std::string rest = r.out;
    for (const char* screen : expected) {
        SCOPED_TRACE(screen);
        const std::string opened = before(after(rest, "opened=(unset)"), "closed=(unset)");
        EXPECT_TRUE(has(opened, screen));
        EXPECT_TRUE(has(opened, "MainShopScreen name=\"\" tag=5000 z=1000"));
        EXPECT_TRUE(has(opened, "Clothes name=\"\" tag=5000 z=5000 pos=(0,0)"));
        rest = after(rest, "closed=(unset)");
        EXPECT_FALSE(has(before(rest, "opened=(unset)"), "MainShopScreen"));
    }
}

TEST_F(ShopHost, FreeVideoPaysThroughTheAdAndCountsDownAcrossLaunches) {
    // The free video (277.093, 536.461), the popup's watch button (512, 312.045).
    HostRun first = run("frames 2\n" + kOpenShop + kCoinsTab + "get before\ntree\n" +
                        "tap 312 536\nframes 2\n"
                        "ad location Default available\ntap 512 312\n"
                        "ad location Default closed\nframes 20\n"
                        "get TotaleCoins\nget TimeOfVideo1\ntree\nframes 60\nget later\ntree\ncalls\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string available = before(after(first.out, "before=(unset)"), "TotaleCoins=");
    EXPECT_TRUE(has(available, "MenuItemImage name=\"\" tag=106 z=0 pos=(277.093,536.461)"));
    EXPECT_TRUE(has(available, "opacity=255"));
    EXPECT_FALSE(has(available, "opacity=150"));
    // Paid about a second after the start: the end lies 12 hours later.
    EXPECT_TRUE(has(first.out, "TotaleCoins=150\nTimeOfVideo1=176726880"));
    const std::string rewarded = before(after(first.out, "TimeOfVideo1="), "later=(unset)");
    EXPECT_TRUE(has(rewarded, "text=\"12:00:00\""));
    EXPECT_TRUE(has(rewarded, "opacity=150"));
    EXPECT_FALSE(has(rewarded, "WatchvideoPop"));
    EXPECT_TRUE(has(after(first.out, "later=(unset)"), "text=\"11:59:59\""));
    EXPECT_TRUE(has(first.out, "chartboost show Default\n"));

    // Eleven hours on, a new launch counts down the last hour.
    HostRun second = run("frames 2\n" + kOpenShop + kCoinsTab + "tree\n", "2026-01-01 11:00:00");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(has(second.out, "text=\"01:00:0"));
    EXPECT_TRUE(has(second.out, "opacity=150"));

    // Twelve hours after the stamp the video is there again; this time the
    // AdMob ad pays.
    HostRun third = run("frames 2\n" + kOpenShop + kCoinsTab + "tree\nget TotaleCoins\n" +
                            "tap 312 536\nframes 2\n"
                            "ad name gameover available\ntap 512 312\n"
                            "ad name gameover dismissed\nframes 20\nget TotaleCoins\n",
                        "2026-01-01 12:00:00");
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_FALSE(has(before(third.out, "TotaleCoins="), "opacity=150"));
    EXPECT_TRUE(has(third.out, "TotaleCoins=150\nTotaleCoins=200\n"));
}

TEST_F(ShopHost, KillRightAfterBuyingADressKeepsTheDressWithTheCoinsPaid) {
    // Dress 2 on the wardrobe's shelf (692.877, 363.814), then the price
    // button under the shelf (691.455, 130).
    const std::string out = runAndKill("frames 2\n" + kOpenShop + "tap 666 364\nframes 15\ntap 664 130\n" +
                                           "get TotaleCoins\n",
                                       "TotaleCoins=");
    ASSERT_TRUE(has(out, "TotaleCoins=0")) << out;

    HostRun next = run("get TotaleCoins\nget IsTopPurchased2\nget CatTop\n");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "TotaleCoins=0\nIsTopPurchased2=true\nCatTop=2\n");
}

}  // namespace
