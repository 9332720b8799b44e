#include "engine/base/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
constexpr int64_t kNanos = 1000000000;
// Longer than any move within the range; keeps every sum below in int64.
constexpr double kLongestStep = double(WallClock::kLatest - WallClock::kEarliest);

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// seconds + nanos with nanos brought back into 0..999999999.
void normalise(int64_t& seconds, int64_t& nanos) {
    const int64_t carry = floorDiv(nanos, kNanos);
    seconds += carry;
    nanos -= carry * kNanos;
}

void systemNow(int64_t& seconds, int64_t& nanos) {
    const int64_t sys = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    seconds = floorDiv(sys, kNanos);
    nanos = sys - seconds * kNanos;
}
}  // namespace

WallClock& WallClock::getInstance() {
    static WallClock instance;
    return instance;
}

void WallClock::now(int64_t& seconds, int64_t& nanos) const {
    seconds = _seconds;
    nanos = _nanos;
    if (_fixed) return;
    int64_t s, n;
    systemNow(s, n);
    seconds += s;
    nanos += n;
    normalise(seconds, nanos);
}

int64_t WallClock::time() const {
    int64_t s, n;
    now(s, n);
    return s;
}

double WallClock::timeExact() const {
    int64_t s, n;
    now(s, n);
    return static_cast<double>(s) + static_cast<double>(n) / kNanos;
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

int64_t WallClock::mktime(std::tm local, bool* ok) const {
    tzset();
    // mktime sets the weekday only when it succeeds; -1 is also a real time.
    local.tm_wday = -1;
    const auto t = static_cast<int64_t>(std::mktime(&local));
    if (ok) *ok = local.tm_wday >= 0;
    return t;
}

bool WallClock::setFixed(std::time_t t) {
    if (!inRange(static_cast<int64_t>(t))) return false;
    _fixed = true;
    _seconds = static_cast<int64_t>(t);
    _nanos = 0;
    return true;
}

bool WallClock::advance(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLongestStep) return false;
    // Whole nanoseconds, so repeated frame steps add up exactly; a long step
    // is split first so its nanoseconds stay within int64.
    const double whole = std::trunc(seconds);
    int64_t s = _seconds + static_cast<int64_t>(whole);
    int64_t n = _nanos + static_cast<int64_t>(std::llround((seconds - whole) * 1e9));
    normalise(s, n);
    int64_t present = s;
    if (!_fixed) {
        int64_t sysSeconds, sysNanos;
        systemNow(sysSeconds, sysNanos);
        present += sysSeconds + (n + sysNanos >= kNanos ? 1 : 0);
    }
    if (!inRange(present)) return false;
    _seconds = s;
    _nanos = n;
    return true;
}

void WallClock::useSystemClock() {
    _fixed = false;
    _seconds = 0;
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
    tm.tm_wday = -1;
    tzset();
    std::time_t t = std::mktime(&tm);
    // mktime normalises 31 February into March; such a date is a typo. It
    // sets the weekday only when it succeeds.
    if (tm.tm_wday < 0 || tm.tm_mday != d || tm.tm_mon != mo - 1 || !inRange(static_cast<int64_t>(t))) return false;
    out = t;
    return true;
}

}  // namespace eng
