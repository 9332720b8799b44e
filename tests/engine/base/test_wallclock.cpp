/*
 * Checks the process-wide clock, which either follows the system time or stands at a fixed time
 * and moves only when advanced. Times are whole seconds since 1970, while fractions of a second
 * add up inside. Calendar conversions depend on the time zone in the TZ variable, so the fixture
 * sets UTC before a test and restores both UTC and the system clock afterwards. Changes that would
 * leave the supported years are refused and leave the clock, or the parser's output, as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/base/WallClock.h"

using namespace eng;

namespace {

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // A changed TZ variable is only sure to reach the C library's conversions after `tzset`.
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
    // 59/60 of a second must still read as the old second. The 60th step has to complete it,
    // although 1/60 has no exact binary value and a plain sum could fall just short.
    for (int i = 0; i < 59; ++i) clock().advance(1.0 / 60.0);
    EXPECT_EQ(clock().time(), 1767225600);
    clock().advance(1.0 / 60.0);
    EXPECT_EQ(clock().time(), 1767225601);
    // The float 1/60 is slightly too large, so 216000 steps add up to about 3600.0002 seconds. The
    // reading must still be one hour.
    for (int i = 0; i < 3600 * 60; ++i) clock().advance(1.0f / 60.0f);  // the host's float dt
    EXPECT_EQ(clock().time(), 1767225601 + 3600);
    // Half a second back crosses a second boundary, and the reading rounds down, from 3600 to
    // 3599.
    clock().advance(-0.5);
    EXPECT_EQ(clock().time(), 1767225601 + 3599);

    clock().useSystemClock();
    EXPECT_FALSE(clock().isFixed());
    // The two clocks are read one after the other, so a small difference is allowed.
    EXPECT_NEAR(static_cast<double>(clock().time()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(WallClockTest, BrokenDownTimesUnderUtc) {
    std::tm lt = clock().localtime(1767225600 + 86400 * 31 + 3661);  // 2026-02-01 01:01:01
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 1 mean February 2026.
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
    // January 32 becomes February 1, which is 31 days after January 1.
    t.tm_mday = 32;  // normalised, like the C library
    EXPECT_EQ(clock().mktime(t), 1767225600 + 86400 * 31);
}

TEST_F(WallClockTest, MktimeTakesTheDstFlagAsGiven) {
    // A POSIX rule: one hour ahead of UTC, with summer time from the last Sunday of March to the
    // last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    std::tm summer{};
    summer.tm_year = 126;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 12;
    summer.tm_isdst = 1;
    // Noon in summer time is 10:00 UTC, while noon in standard time is 11:00 UTC. The flag decides
    // even though July lies in summer time.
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
    // The refused rows cover a leap day in a common year, month 13, a date without a time,
    // trailing text and empty input.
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
        // The 7 is a marker: a refused text must leave the output untouched.
        std::time_t t = 7;
        EXPECT_EQ(WallClock::parseLocalTime(c.text, t), c.ok);
        EXPECT_EQ(t, c.ok ? c.t : 7);
    }
}

}  // namespace

namespace {

TEST_F(WallClockTest, HoldsTheYears1900To9999AndRefusesWhatLiesBeyond) {
    std::time_t first = 0, last = 0, past2262 = 0;
    ASSERT_TRUE(WallClock::parseLocalTime("1900-01-01 00:00:00", first));
    ASSERT_TRUE(WallClock::parseLocalTime("9999-12-31 23:59:59", last));
    ASSERT_TRUE(WallClock::parseLocalTime("2262-04-12 00:00:00", past2262));  // once past a nanosecond int64
    EXPECT_EQ(first, -2208988800);
    EXPECT_EQ(last, 253402300799);
    EXPECT_EQ(past2262, 9223372800);  // past INT64_MAX nanoseconds
    std::time_t untouched = 7;
    EXPECT_FALSE(WallClock::parseLocalTime("1899-12-31 23:59:59", untouched));
    EXPECT_EQ(untouched, 7);

    // Fixed at either end, the clock reads exactly what it was given.
    for (std::time_t edge : {first, last, past2262}) {
        ASSERT_TRUE(clock().setFixed(edge));
        EXPECT_EQ(clock().time(), edge);
        EXPECT_EQ(clock().localtime(clock().time()).tm_year + 1900, clock().gmtime(edge).tm_year + 1900);
    }
    ASSERT_TRUE(clock().setFixed(WallClock::kLatest));
    // One second past the last supported second is refused, and the return value is the only sign
    // of it.
    EXPECT_FALSE(clock().advance(1.0));
    EXPECT_FALSE(clock().setFixed(WallClock::kLatest + 1));
    EXPECT_FALSE(clock().setFixed(WallClock::kEarliest - 1));
    EXPECT_EQ(clock().time(), WallClock::kLatest) << "a refused change leaves the clock where it was";
    ASSERT_TRUE(clock().setFixed(WallClock::kEarliest));
    EXPECT_FALSE(clock().advance(-0.5));
    EXPECT_TRUE(clock().advance(0.5));
    // The half second was accepted but does not complete a second, so the reading stays the same.
    EXPECT_EQ(clock().time(), WallClock::kEarliest);
}

// The first row is chosen for its size in nanoseconds: 7.5e18 fits in 64 bits, but adding the
// start of about 1.77e18 gives 9.27e18, above the limit of about 9.22e18.
TEST_F(WallClockTest, LongMovesAddUpExactlyAndImpossibleOnesAreRefused) {
    struct Case {
        const char* name;
        std::vector<double> steps;
        bool ok;           // every step taken
        int64_t expected;  // seconds after the steps taken
    };
    const int64_t start = 1767225600;  // 2026-01-01 00:00:00
    const Case cases[] = {
        {"+7.5e9 s (once an overflow)", {7.5e9}, true, start + 7500000000LL},
        {"two jumps of +1e10", {1e10, 1e10}, true, start + 20000000000LL},
        {"and back", {1e10, -1e10}, true, start},
        {"+1e12 leaves the range", {1e12}, false, start},
        {"-2e10 goes before 1900", {-2e10}, false, start},
        {"+inf", {INFINITY}, false, start},
        {"+nan", {NAN}, false, start},
        {"-1e300", {-1e300}, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(clock().setFixed(start));
        bool all = true;
        // `&=` does not stop at the first false, so later steps are still tried after a refusal.
        for (double s : c.steps) all &= clock().advance(s);
        EXPECT_EQ(all, c.ok);
        EXPECT_EQ(clock().time(), c.expected);
    }
    // The same rule on the system clock's offset.
    clock().useSystemClock();
    // 3e11 seconds from now lies beyond the last supported second, 253402300799, so the offset
    // must stay at zero.
    EXPECT_FALSE(clock().advance(3e11));
    EXPECT_NEAR(static_cast<double>(clock().time()), static_cast<double>(std::time(nullptr)), 2.0);
    EXPECT_TRUE(clock().advance(86400.0 * 365));
    EXPECT_NEAR(static_cast<double>(clock().time()), static_cast<double>(std::time(nullptr)) + 86400.0 * 365, 2.0);
}

}  // namespace
