// Need decay while a panel runs, the catch-up after time away, and need
// changes through the panel's bars.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "CaseName.h"
#include "GameFixture.h"
#include "engine/ui/ProgressActions.h"
#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "core/SettingPanal.h"

using namespace eng;
using testing_support::GameFixture;

namespace {

constexpr std::time_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

std::string needKey(int n) { return "progressStatusOfLavel" + std::to_string(n); }

class NeedDecay : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WallClock::getInstance().setFixed(kNow);
    }

    void setNeeds(const int (&v)[4]) {
        auto& store = UserDefault::getInstance();
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey(needKey(n), v[n - 1]);
        store.flush();
    }

    void expectNeeds(const int (&v)[4], const char* what) {
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(NativeInterface::GetProgress(n), v[n - 1]) << what << " need " << n;
    }

    // The moment the app went away, as the background handler stores it.
    void storeAwayTime(std::time_t t) {
        std::tm tm = WallClock::getInstance().localtime(t);
        auto& store = UserDefault::getInstance();
        store.setIntegerForKey("yearForLife", tm.tm_year + 1900);
        store.setIntegerForKey("monthForLife", tm.tm_mon + 1);
        store.setIntegerForKey("dayForLife", tm.tm_mday);
        store.setIntegerForKey("hourForLife", tm.tm_hour);
        store.setIntegerForKey("minutesForLife", tm.tm_min);
        store.setIntegerForKey("secondsForLife", tm.tm_sec);
        store.flush();
    }

    // A scene with `count` panels on one layer; the first frame runs.
    SettingPanal* runPanels(int count = 1) {
        Scene* scene = Scene::create();
        Layer* room = Layer::create();
        scene->addChild(room);
        SettingPanal* first = nullptr;
        for (int i = 0; i < count; ++i) {
            SettingPanal* panel = SettingPanal::create();
            room->addChild(panel, 1000);
            if (!first) first = panel;
        }
        runScene(scene);
        return first;
    }
};

struct CountCase {
    const char* name;
    bool returning;  // "isInBackground" set: the first frame is the catch-up
    bool sleeping;
    int panels;
    int health, sleep;  // after the first decay step
};

class DecayCount : public NeedDecay, public testing::WithParamInterface<CountCase> {};

TEST_P(DecayCount, FiresOnThe1800thCountedFrameOfEachPanel) {
    const CountCase& c = GetParam();
    setNeeds({50, 50, 50, 60});
    auto& store = UserDefault::getInstance();
    store.setBoolForKey("IsCatSleeping", c.sleeping);
    if (c.returning) {
        storeAwayTime(kNow);  // k = 0: the catch-up changes nothing
        store.setBoolForKey("isInBackground", true);
    }
    store.flush();

    SettingPanal* panel = runPanels(c.panels);
    // 1799 counted frames: nothing yet.
    step(c.returning ? 1799 : 1798);
    EXPECT_EQ(NativeInterface::GetProgress(1), 50);
    EXPECT_EQ(panel->frameCounter, 1799);
    step(1);
    EXPECT_EQ(NativeInterface::GetProgress(1), c.health);
    EXPECT_EQ(NativeInterface::GetProgress(2), c.health);
    EXPECT_EQ(NativeInterface::GetProgress(3), c.health);
    EXPECT_EQ(NativeInterface::GetProgress(4), c.sleep);
    EXPECT_EQ(panel->frameCounter, 0);
    EXPECT_FALSE(store.getBoolForKey("isInBackground"));
    // The next step comes 1800 frames later again.
    step(1799);
    EXPECT_EQ(NativeInterface::GetProgress(1), c.health);
    step(1);
    EXPECT_EQ(NativeInterface::GetProgress(1), 2 * c.health - 50);
}

INSTANTIATE_TEST_SUITE_P(NeedDecay, DecayCount,
                         testing::Values(CountCase{"fresh panel", false, false, 1, 49, 59},
                                         CountCase{"catch-up frame not counted", true, false, 1, 49, 59},
                                         CountCase{"sleeping cat gains sleep", false, true, 1, 49, 62},
                                         CountCase{"two panels decay twice", false, false, 2, 48, 58}),
                         testing_support::CaseName());

struct AwayCase {
    const char* name;
    long long awaySeconds;  // present minus the stored time
    bool sleeping;
    int before[4];
    int after[4];
};

class CatchUp : public NeedDecay, public testing::WithParamInterface<AwayCase> {};

TEST_P(CatchUp, AppliesWholeHalfHoursOnce) {
    const AwayCase& c = GetParam();
    setNeeds(c.before);
    storeAwayTime(kNow - static_cast<std::time_t>(c.awaySeconds));
    auto& store = UserDefault::getInstance();
    store.setBoolForKey("IsCatSleeping", c.sleeping);
    store.setBoolForKey("isInBackground", true);
    store.flush();

    SettingPanal* panel = runPanels();
    expectNeeds(c.after, c.name);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FLOAT_EQ(panel->bars[n]->getPercentage(), static_cast<float>(c.after[n - 1]));
        // Flushed: a new process sees it.
        EXPECT_EQ(store.persistedValue(needKey(n)).value_or(""), std::to_string(c.after[n - 1]));
    }
    EXPECT_FALSE(store.getBoolForKey("isInBackground"));
    EXPECT_FALSE(store.hasPending("isInBackground"));
    EXPECT_EQ(panel->frameCounter, 0);

    // Once per return: later frames only count.
    setNeeds(c.after);
    step(10);
    expectNeeds(c.after, "after the catch-up");
}

INSTANTIATE_TEST_SUITE_P(
    NeedDecay, CatchUp,
    testing::Values(AwayCase{"29 min: nothing", 29 * 60, false, {50, 40, 30, 60}, {50, 40, 30, 60}},
                    AwayCase{"59 min: one step", 59 * 60, false, {50, 40, 30, 60}, {49, 39, 29, 59}},
                    AwayCase{"k=45 awake, sleep floor", 45 * 1800, false, {50, 46, 45, 40}, {5, 1, 0, 50}},
                    AwayCase{"k=45 awake, truncated", 45 * 1800 + 1799, false, {100, 0, 90, 60}, {55, 0, 45, 15}},
                    AwayCase{"k=45 asleep", 45 * 1800, true, {50, 50, 50, 90}, {5, 5, 5, 100}},
                    AwayCase{"health 10, k=10", 10 * 1800, false, {10, 11, 100, 50}, {0, 1, 90, 40}},
                    AwayCase{"clock set back, awake", -(3 * 1800 + 900), false, {50, 99, 0, 40}, {53, 100, 3, 43}},
                    AwayCase{"clock set back, asleep", -(3 * 1800 + 900), true, {50, 99, 0, 40}, {53, 100, 3, 37}}),
    testing_support::CaseName());

TEST_F(NeedDecay, FirstLaunchWithNoStoredTimeGivesTheFirstRunValues) {
    // Start-up has set "isInBackground", the six time keys were never written.
    setNeeds({80, 70, 60, 90});
    UserDefault::getInstance().setBoolForKey("isInBackground", true);
    UserDefault::getInstance().flush();
    runPanels();
    expectNeeds({0, 0, 0, 50}, "first launch");
}

TEST_F(NeedDecay, NeedChangesAnimateTheBarFromTheStoredValue) {
    setNeeds({50, 50, 98, 50});
    SettingPanal* panel = runPanels();
    ProgressTimer* bar = panel->bars[3];
    bar->setPercentage(10);  // what the bar shows does not matter

    panel->IncreaseProgress(3, 5);
    EXPECT_EQ(NativeInterface::GetProgress(3), 100);
    EXPECT_EQ(UserDefault::getInstance().persistedValue(needKey(3)).value_or(""), "100");
    auto* anim = dynamic_cast<ProgressFromTo*>(bar->getActionByTag(Action::INVALID_TAG));
    ASSERT_NE(anim, nullptr);
    EXPECT_NEAR(anim->getDuration(), 0.02, 1e-6);
    step(4);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // Clamped both ways; the full range takes a second.
    panel->DecreaseProgress(3, 250);
    EXPECT_EQ(panel->GetProgress(3), 0);
    anim = dynamic_cast<ProgressFromTo*>(bar->getActionByTag(Action::INVALID_TAG));
    ASSERT_NE(anim, nullptr);
    EXPECT_NEAR(anim->getDuration(), 1.0, 1e-6);
    panel->IncreaseProgress(1, -70);
    EXPECT_EQ(panel->GetProgress(1), 0);
    // No amount wraps around before the clamp.
    panel->IncreaseProgress(2, INT_MAX);
    EXPECT_EQ(panel->GetProgress(2), 100);
    panel->DecreaseProgress(2, INT_MIN);
    EXPECT_EQ(panel->GetProgress(2), 100);
    panel->DecreaseProgress(2, INT_MAX);
    EXPECT_EQ(panel->GetProgress(2), 0);
}

TEST_F(NeedDecay, MiniGameBonusIsPaidOnceByTheNextPanelFrame) {
    setNeeds({50, 50, 98, 50});
    isMiniGamePlay = true;
    SettingPanal* panel = runPanels(2);  // the second panel must not pay again
    EXPECT_FALSE(isMiniGamePlay);
    EXPECT_EQ(NativeInterface::GetProgress(3), 100);
    step(3);
    EXPECT_FLOAT_EQ(panel->bars[3]->getPercentage(), 100);

    setNeeds({50, 50, 40, 50});
    step(5);
    EXPECT_EQ(NativeInterface::GetProgress(3), 40);
}

TEST(SecondsBetween, ReadsBothDatesAsLocalStandardTime) {
    // TZ=UTC in the test run; the dates span a month end, a leap day and a year end.
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2026, 1, 31, 23, 59, 30, 2026, 2, 1, 0, 0, 30), 60);
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2024, 2, 28, 0, 0, 0, 2024, 3, 1, 0, 0, 0), 2 * 86400);
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2025, 12, 31, 12, 0, 0, 2026, 1, 1, 0, 0, 0), 12 * 3600);
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2026, 1, 1, 0, 0, 0, 2025, 1, 1, 0, 0, 0), -365 * 86400);
    // Wider than 32 bits.
    EXPECT_GT(SettingPanal::calculate_seconds_between(1, 1, 1, 0, 0, 0, 2100, 1, 1, 0, 0, 0), 1LL << 32);
}

// --- stored times of any value ---

struct OddTime {
    const char* name;
    int year, month, day, hour, minute, second;
};

class OddStoredTime : public NeedDecay, public ::testing::WithParamInterface<OddTime> {};

TEST_P(OddStoredTime, CountsAsNoTimeAwayWithALogLine) {
    const OddTime& t = GetParam();
    setNeeds({50, 40, 30, 60});
    auto& store = UserDefault::getInstance();
    store.setIntegerForKey("yearForLife", t.year);
    store.setIntegerForKey("monthForLife", t.month);
    store.setIntegerForKey("dayForLife", t.day);
    store.setIntegerForKey("hourForLife", t.hour);
    store.setIntegerForKey("minutesForLife", t.minute);
    store.setIntegerForKey("secondsForLife", t.second);
    store.setBoolForKey("isInBackground", true);
    store.flush();
    runPanels();
    expectNeeds({50, 40, 30, 60}, t.name);
    EXPECT_FALSE(store.getBoolForKey("isInBackground"));
    EXPECT_TRUE(logged("is not a date; no time away is counted"));

    // The next trip to the background writes a real time, and the one after
    // that counts again.
    step(1);
    Director::getInstance()->getRunningScene()->removeAllChildren();
    storeAwayTime(kNow - 3 * 1800);
    store.setBoolForKey("isInBackground", true);
    store.flush();
    runPanels();
    expectNeeds({47, 37, 27, 57}, "after a real time away");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OddStoredTime,
    ::testing::Values(OddTime{"MonthIntMin", 2026, INT_MIN, 1, 0, 0, 0},
                      OddTime{"YearIntMin", INT_MIN, 1, 1, 0, 0, 0},
                      OddTime{"AllIntMax", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                      OddTime{"AllIntMin", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                      OddTime{"Month13", 2025, 13, 1, 0, 0, 0}, OddTime{"February30", 2025, 2, 30, 0, 0, 0},
                      OddTime{"February29NotALeapYear", 2025, 2, 29, 0, 0, 0},
                      OddTime{"Hour24", 2025, 12, 31, 24, 0, 0}, OddTime{"NegativeSecond", 2025, 12, 31, 23, 59, -1},
                      OddTime{"Year10001", 10001, 1, 1, 0, 0, 0}, OddTime{"Year1898", 1898, 12, 31, 0, 0, 0},
                      OddTime{"OnlyTheYear", 2025, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<OddTime>& info) { return std::string(info.param.name); });

TEST_F(NeedDecay, OldestAndLatestStoredTimesStillCount) {
    // 1900 is a time away of over a century: the first-run values.
    setNeeds({80, 70, 60, 90});
    auto& store = UserDefault::getInstance();
    store.setIntegerForKey("yearForLife", 1900);
    store.setIntegerForKey("monthForLife", 1);
    store.setIntegerForKey("dayForLife", 1);
    store.setBoolForKey("isInBackground", true);
    store.flush();
    runPanels();
    expectNeeds({0, 0, 0, 50}, "away since 1900");
    EXPECT_FALSE(logged("no time away is counted"));
}

TEST(SecondsBetween, AnyUnsignedFieldsGiveADefinedResult) {
    // Years and months that no int field can take are refused as 0 seconds.
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2147483648u, 1, 1, 0, 0, 0, 2026, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2026, 2147483648u, 1, 0, 0, 0, 2026, 1, 1, 0, 0, 0), 0);
    // The rest is normalised by the C library as before: only defined is asked.
    const uint32_t m = UINT32_MAX;
    (void)SettingPanal::calculate_seconds_between(m, m, m, m, m, m, 2026, 1, 1, 0, 0, 0);
    (void)SettingPanal::calculate_seconds_between(2026, 1, 1, 0, 0, 0, 0, 0, 0, m, m, m);
    EXPECT_EQ(SettingPanal::calculate_seconds_between(2026, 1, 1, 0, 0, 0, 2026, 1, 1, 0, 0, 60), 60);
}

// The catch-up reads both moments as local standard time: across a change
// of the clocks it counts what the wall clock shows, not the hours that
// passed.
struct DstCase {
    const char* name;
    const char* away;   // local time in Berlin
    const char* back;
    int realHours;      // that passed
    int steps;          // k, from the wall-clock readings
};

class CatchUpAcrossDst : public NeedDecay, public ::testing::WithParamInterface<DstCase> {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        NeedDecay::SetUp();
    }
    void TearDown() override {
        NeedDecay::TearDown();
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string savedTz;
    bool hadTz = false;
};

TEST_P(CatchUpAcrossDst, CountsTheWallClockDifference) {
    const DstCase& c = GetParam();
    std::time_t away = 0, back = 0;
    ASSERT_TRUE(WallClock::parseLocalTime(c.away, away));
    ASSERT_TRUE(WallClock::parseLocalTime(c.back, back));
    ASSERT_EQ(back - away, c.realHours * 3600) << "the zone has no such change: is tzdata installed?";

    setNeeds({50, 50, 50, 60});
    storeAwayTime(away);
    WallClock::getInstance().setFixed(back);
    auto& store = UserDefault::getInstance();
    store.setBoolForKey("isInBackground", true);
    store.flush();
    runPanels();
    expectNeeds({50 - c.steps, 50 - c.steps, 50 - c.steps, 60 - c.steps}, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Berlin, CatchUpAcrossDst,
    ::testing::Values(
        // 2026-03-29 02:00 CET becomes 03:00 CEST: two hours pass, three show.
        DstCase{"SpringForward", "2026-03-29 01:00:00", "2026-03-29 04:00:00", 2, 6},
        // 2026-10-25 03:00 CEST becomes 02:00 CET: three hours pass, two show.
        DstCase{"FallBack", "2026-10-25 01:30:00", "2026-10-25 03:30:00", 3, 4},
        DstCase{"WithinSummerTime", "2026-07-01 10:00:00", "2026-07-01 12:00:00", 2, 4}),
    [](const ::testing::TestParamInfo<DstCase>& info) { return std::string(info.param.name); });

}  // namespace
