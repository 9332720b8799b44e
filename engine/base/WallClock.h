#pragma once
// The wall clock the game reads (dates, days away, countdowns). Either the
// system clock or a fixed time moved by hand; the headless host moves it by
// exactly one frame's dt per frame. Local time follows the process's TZ.
#include <cstdint>
#include <ctime>
#include <string>

namespace eng {

class WallClock {
public:
    static WallClock& getInstance();

    // Whole seconds since 1970 (UTC).
    int64_t time() const;
    // With the fraction of a second the clock has been advanced by.
    double timeExact() const;

    std::tm localtime(int64_t t) const;
    std::tm gmtime(int64_t t) const;
    // Local broken-down time to seconds; tm_isdst is used as given
    // (0 = standard time, >0 = summer time, <0 = let the zone decide).
    int64_t mktime(std::tm local) const;

    // Stops the clock at t; it then moves only by advance().
    void setFixed(std::time_t t);
    // Moves the clock; fractions add up across calls (60 × 1/60 s = 1 s).
    // On the system clock it shifts the clock by an offset.
    void advance(double seconds);
    // Back to the system clock, no offset.
    void useSystemClock();
    bool isFixed() const { return _fixed; }
    void reset() { useSystemClock(); }

    // "YYYY-MM-DD HH:MM:SS" as local time. False (out untouched) for bad text
    // or an impossible date.
    static bool parseLocalTime(const std::string& text, std::time_t& out);

private:
    WallClock() = default;
    int64_t nowNanos() const;

    bool _fixed = false;
    // Fixed: the clock itself; system: the offset added to the system clock.
    int64_t _nanos = 0;
};

}  // namespace eng
