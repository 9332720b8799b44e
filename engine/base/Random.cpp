#include "engine/base/Random.h"

#include <unistd.h>

#include <chrono>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

RandomSource& RandomSource::getInstance() {
    static RandomSource instance;
    return instance;
}

RandomSource::RandomSource() : _engine(kDefaultSeed) {}

void RandomSource::seed(uint64_t n) {
    _engine.seed(n);
    _draws = 0;
}

uint64_t RandomSource::freshSeed() {
    try {
        std::random_device device;
        const uint64_t high = device();
        return (high << 32) ^ device();
    } catch (const std::exception&) {
        log("random: no random device, seeding from the clock");
    }
    return clockSeed();
}

uint64_t RandomSource::clockSeed() {
    // Two clocks and the process id, mixed (splitmix64) so that close
    // starting times still give unrelated seeds.
    uint64_t x = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) << 1) ^
                 (uint64_t(::getpid()) << 48);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

void RandomSource::reset() {
    clearQueues();
    seed(kDefaultSeed);
}

void RandomSource::clearQueues() {
    _ints.clear();
    _reals.clear();
    _arc4.clear();
    _rands.clear();
}

uint64_t RandomSource::next() {
    ++_draws;
    return _engine();
}

int RandomSource::uniformInt(int a, int b) {
    if (a > b) std::swap(a, b);
    if (!_ints.empty()) {
        int v = _ints.front();
        _ints.pop_front();
        if (v < a || v > b) {
            // A script that asks for an impossible draw would index out of range in game code.
            log("random: scripted %d is outside %d..%d, clamped", v, a, b);
            v = v < a ? a : b;
        }
        return v;
    }
    // Multiply-shift maps 64 random bits onto the range without the bias of %,
    // and gives the same numbers on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a)) + 1;
    const auto scaled = static_cast<unsigned __int128>(next()) * span;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(scaled >> 64));
}

double RandomSource::uniformReal(double a, double b) {
    if (!_reals.empty()) {
        double v = _reals.front();
        _reals.pop_front();
        return v;
    }
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
    double v = a + (b - a) * u;
    // Rounding can land on b for huge spans; keep the interval half-open.
    if (a < b && v >= b) v = std::nextafter(b, a);
    return v;
}

float RandomSource::uniformReal(float a, float b) {
    auto v = static_cast<float>(uniformReal(static_cast<double>(a), static_cast<double>(b)));
    if (a < b && v >= b) v = std::nextafter(b, a);
    return v;
}

uint32_t RandomSource::arc4random() {
    if (!_arc4.empty()) {
        uint32_t v = _arc4.front();
        _arc4.pop_front();
        return v;
    }
    return static_cast<uint32_t>(next() >> 32);
}

int RandomSource::rand() {
    if (!_rands.empty()) {
        int v = _rands.front();
        _rands.pop_front();
        return v < 0 ? 0 : v;
    }
    return static_cast<int>(next() >> 33);
}

}  // namespace eng
