#pragma once
// The game's random numbers: one seeded stream behind every face (ints,
// reals, arc4random, rand), so a run is reproducible and the order of draws
// across faces is defined. Tests script values per face; scripted values are
// used first, then the stream.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace eng {

class RandomSource {
public:
    static constexpr int kRandMax = 2147483647;
    static constexpr uint64_t kDefaultSeed = 5489;

    static RandomSource& getInstance();

    // Reseeds the stream; scripted values stay queued.
    void seed(uint64_t n);
    // A seed for a run that was given none: from the system's random
    // device, or from the clock where there is none.
    static uint64_t freshSeed();
    static uint64_t clockSeed();
    // Default seed, no scripted values.
    void reset();

    // a..b inclusive (the bounds may come in either order).
    int uniformInt(int a, int b);
    // [a, b).
    double uniformReal(double a, double b);
    float uniformReal(float a, float b);
    uint32_t arc4random();
    // 0 .. 2^31 - 1.
    int rand();
    void srand(unsigned s) { seed(s); }

    // Fisher-Yates from the end: for i = n-1 .. 1 swap v[i] with v[uniformInt(0, i)].
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i-- > 1;) {
            size_t j = static_cast<size_t>(uniformInt(0, static_cast<int>(i)));
            using std::swap;
            swap(v[i], v[j]);
        }
    }

    // --- scripted values (tests) ---
    template <class... Ts>
    void queueInt(Ts... values) { (_ints.push_back(static_cast<int>(values)), ...); }
    template <class... Ts>
    void queueReal(Ts... values) { (_reals.push_back(static_cast<double>(values)), ...); }
    template <class... Ts>
    void queueArc4(Ts... values) { (_arc4.push_back(static_cast<uint32_t>(values)), ...); }
    template <class... Ts>
    void queueRand(Ts... values) { (_rands.push_back(static_cast<int>(values)), ...); }
    void queueInts(const std::vector<int>& values) { _ints.insert(_ints.end(), values.begin(), values.end()); }
    void clearQueues();
    size_t queuedCount() const { return _ints.size() + _reals.size() + _arc4.size() + _rands.size(); }
    // Draws taken from the stream since the last seed (not scripted ones).
    uint64_t getDrawCount() const { return _draws; }

private:
    RandomSource();
    uint64_t next();

    std::mt19937_64 _engine;
    uint64_t _draws = 0;
    std::deque<int> _ints, _rands;
    std::deque<double> _reals;
    std::deque<uint32_t> _arc4;
};

// Shorthands for game code, all drawing from RandomSource.
inline int random(int a, int b) { return RandomSource::getInstance().uniformInt(a, b); }
inline float random(float a, float b) { return RandomSource::getInstance().uniformReal(a, b); }
inline double random(double a, double b) { return RandomSource::getInstance().uniformReal(a, b); }
inline float rand_0_1() { return RandomSource::getInstance().uniformReal(0.0f, 1.0f); }
inline float rand_minus1_1() { return RandomSource::getInstance().uniformReal(-1.0f, 1.0f); }

}  // namespace eng
