#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/base/WallClock.h"

using namespace eng;

namespace {

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        clock().useSystemClock();
        setenv("TZ", "UTC", 1);
        tzset();
    }
    static WallClock& clock() { return WallClock::getInstance(); }
};

TEST_F(WallClockTest, FixedClockMovesOnlyByAdvanceAndAddsUpFractions) {
    clock().setFixed(1767225600);  // 2026-01-01 00:00:00 UTC
    EXPECT_EQ(clock().time(), 1767225600);
    for (int i = 0; i < 59; ++i) clock().advance(1.0 / 60.0);
    EXPECT_EQ(clock().time(), 1767225600);
    clock().advance(1.0 / 60.0);
    EXPECT_EQ(clock().time(), 1767225601);
    for (int i = 0; i < 3600 * 60; ++i) clock().advance(1.0f / 60.0f);  // the host's float dt
    EXPECT_EQ(clock().time(), 1767225601 + 3600);
    clock().advance(-0.5);
    EXPECT_EQ(clock().time(), 1767225601 + 3599);

    clock().useSystemClock();
    EXPECT_FALSE(clock().isFixed());
    EXPECT_NEAR(static_cast<double>(clock().time()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(WallClockTest, BrokenDownTimesUnderUtc) {
    std::tm lt = clock().localtime(1767225600 + 86400 * 31 + 3661);  // 2026-02-01 01:01:01
    EXPECT_EQ(lt.tm_year, 126);
    EXPECT_EQ(lt.tm_mon, 1);
    EXPECT_EQ(lt.tm_mday, 1);
    EXPECT_EQ(lt.tm_hour, 1);
    EXPECT_EQ(lt.tm_min, 1);
    EXPECT_EQ(lt.tm_sec, 1);
    EXPECT_EQ(lt.tm_wday, 0);  // a Sunday
    std::tm gt = clock().gmtime(0);
    EXPECT_EQ(gt.tm_year, 70);
    EXPECT_EQ(gt.tm_yday, 0);

    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_isdst = 0;
    EXPECT_EQ(clock().mktime(t), 1767225600);
    t.tm_mday = 32;  // normalised, like the C library
    EXPECT_EQ(clock().mktime(t), 1767225600 + 86400 * 31);
}

TEST_F(WallClockTest, MktimeTakesTheDstFlagAsGiven) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    std::tm summer{};
    summer.tm_year = 126;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 12;
    summer.tm_isdst = 1;
    const int64_t asSummer = clock().mktime(summer);
    summer.tm_isdst = 0;  // the same wall time read as standard time is an hour later
    EXPECT_EQ(clock().mktime(summer) - asSummer, 3600);
    EXPECT_EQ(clock().localtime(asSummer).tm_hour, 12);
    EXPECT_EQ(clock().localtime(asSummer).tm_isdst, 1);
}

TEST_F(WallClockTest, ParsesLocalTimeText) {
    struct Case {
        const char* text;
        bool ok;
        std::time_t t;
    };
    const Case cases[] = {
        {"2026-01-01 00:00:00", true, 1767225600},
        {"2026-01-02 10:30:15", true, 1767225600 + 86400 + 10 * 3600 + 30 * 60 + 15},
        {"2024-02-29 00:00:00", true, 1709164800},
        {"2025-02-29 00:00:00", false, 0},
        {"2026-13-01 00:00:00", false, 0},
        {"2026-01-01", false, 0},
        {"2026-01-01 00:00:00 extra", false, 0},
        {"yesterday", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::time_t t = 7;
        EXPECT_EQ(WallClock::parseLocalTime(c.text, t), c.ok);
        EXPECT_EQ(t, c.ok ? c.t : 7);
    }
}

}  // namespace
