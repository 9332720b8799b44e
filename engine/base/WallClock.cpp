#include "engine/base/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
constexpr int64_t kNanos = 1000000000;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

WallClock& WallClock::getInstance() {
    static WallClock instance;
    return instance;
}

int64_t WallClock::nowNanos() const {
    if (_fixed) return _nanos;
    auto sys = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    return static_cast<int64_t>(sys) + _nanos;
}

int64_t WallClock::time() const { return floorDiv(nowNanos(), kNanos); }

double WallClock::timeExact() const {
    int64_t n = nowNanos();
    int64_t s = floorDiv(n, kNanos);
    return static_cast<double>(s) + static_cast<double>(n - s * kNanos) / kNanos;
}

std::tm WallClock::localtime(int64_t t) const {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm out{};
    tzset();
    localtime_r(&tt, &out);
    return out;
}

std::tm WallClock::gmtime(int64_t t) const {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm out{};
    gmtime_r(&tt, &out);
    return out;
}

int64_t WallClock::mktime(std::tm local) const {
    tzset();
    return static_cast<int64_t>(std::mktime(&local));
}

void WallClock::setFixed(std::time_t t) {
    _fixed = true;
    _nanos = static_cast<int64_t>(t) * kNanos;
}

void WallClock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Whole nanoseconds, so repeated frame steps add up exactly.
    _nanos += static_cast<int64_t>(std::llround(seconds * 1e9));
}

void WallClock::useSystemClock() {
    _fixed = false;
    _nanos = 0;
}

bool WallClock::parseLocalTime(const std::string& text, std::time_t& out) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    tzset();
    std::time_t t = std::mktime(&tm);
    // mktime normalises 31 February into March; such a date is a typo.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1) return false;
    out = t;
    return true;
}

}  // namespace eng
