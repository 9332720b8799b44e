#pragma once
// The wall clock the game reads (dates, days away, countdowns). Either the
// system clock or a fixed time moved by hand; the headless host moves it by
// exactly one frame's dt per frame. Local time follows the process's TZ.
//
// The clock holds every local date of the years 1900 to 9999 (a day's margin
// either side of them in UTC, for any zone). Setting or moving it outside
// that range is refused and leaves it where it was.
#include <cstdint>
#include <ctime>
#include <string>

namespace eng {

class WallClock {
public:
    // The range, in whole seconds since 1970 (UTC).
    static constexpr int64_t kEarliest = -2208988800LL - 86400;  // 1899-12-31 00:00:00
    static constexpr int64_t kLatest = 253402300799LL + 86400;   // 10000-01-01 23:59:59
    static bool inRange(int64_t t) { return t >= kEarliest && t <= kLatest; }

    static WallClock& getInstance();

    // Whole seconds since 1970 (UTC).
    int64_t time() const;
    // With the fraction of a second the clock has been advanced by.
    double timeExact() const;

    std::tm localtime(int64_t t) const;
    std::tm gmtime(int64_t t) const;
    // Local broken-down time to seconds; tm_isdst is used as given
    // (0 = standard time, >0 = summer time, <0 = let the zone decide).
    // Fields out of their usual ranges are normalised, like the C library
    // does; `ok` (when given) tells whether it could place them at all.
    int64_t mktime(std::tm local, bool* ok = nullptr) const;

    // Stops the clock at t; it then moves only by advance(). False (clock
    // untouched) outside the range.
    bool setFixed(std::time_t t);
    // Moves the clock; fractions add up across calls (60 × 1/60 s = 1 s).
    // On the system clock it shifts the clock by an offset. False (clock
    // untouched) for a step that is not finite or leaves the range.
    bool advance(double seconds);
    // Back to the system clock, no offset.
    void useSystemClock();
    bool isFixed() const { return _fixed; }
    void reset() { useSystemClock(); }

    // "YYYY-MM-DD HH:MM:SS" as local time. False (out untouched) for bad text,
    // an impossible date or one outside the range.
    static bool parseLocalTime(const std::string& text, std::time_t& out);

private:
    WallClock() = default;
    // Whole seconds and nanoseconds 0..999999999 of the present.
    void now(int64_t& seconds, int64_t& nanos) const;

    bool _fixed = false;
    // Fixed: the clock itself; system: the offset added to the system clock.
    int64_t _seconds = 0;
    int64_t _nanos = 0;  // 0..999999999
};

}  // namespace eng
