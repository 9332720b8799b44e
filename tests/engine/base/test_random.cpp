/*
 * Checks that random draws repeat for a given seed, stay in range and can be scripted. Integer,
 * real, `arc4random` and `rand` draws come from one process-wide source and share one stream, so a
 * draw through one face shifts what the others return next. Queued values are handed out before
 * the stream and leave its position alone. The fixture resets the source around its tests because
 * seeds and queued values would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"

using namespace eng;

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { rnd().reset(); }
    void TearDown() override { rnd().reset(); }
    static RandomSource& rnd() { return RandomSource::getInstance(); }
    // A mixed draw sequence over every face.
    static std::vector<double> sample() {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(rnd().uniformInt(-5, 5));
            out.push_back(rnd().uniformReal(0.0, 10.0));
            out.push_back(rnd().arc4random());
            out.push_back(rnd().rand());
        }
        // The faces are interleaved on purpose: a face with a stream of its own, left out of
        // reseeding, would break the comparison of two samples.
        return out;
    }
};

TEST_F(RandomTest, SameSeedSameDrawsAcrossAllFaces) {
    rnd().seed(42);
    auto first = sample();
    rnd().seed(42);
    EXPECT_EQ(sample(), first);
    rnd().srand(42);  // srand reseeds the one stream
    EXPECT_EQ(sample(), first);
    rnd().seed(43);
    EXPECT_NE(sample(), first);
}

TEST_F(RandomTest, DrawsStayInTheirRanges) {
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = rnd().uniformInt(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        ints.insert(v);
        double r = rnd().uniformReal(-1.0, 1.0);
        ASSERT_GE(r, -1.0);
        // Real draws exclude the upper end, while integer draws include both ends.
        ASSERT_LT(r, 1.0);
        float f = rnd().uniformReal(0.0f, 1.0f);
        ASSERT_LT(f, 1.0f);
        int c = rnd().rand();
        ASSERT_GE(c, 0);
        ASSERT_LE(c, RandomSource::kRandMax);
    }
    // 2000 draws over four values must hit all of them, which shows that both ends are reachable.
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(rnd().uniformInt(7, 7), 7);
    // The low end is written as a subtraction because 2147483648 does not fit in an int, so it
    // cannot simply be negated.
    int wide = rnd().uniformInt(-2147483647 - 1, 2147483647);  // span of 2^32 must not overflow
    (void)wide;
}

TEST_F(RandomTest, ScriptedValuesComeFirstPerFaceThenTheStream) {
    rnd().seed(7);
    // Reference draws from seed 7, compared at the end with what the stream gives after the
    // scripted values are used up.
    const int s1 = rnd().uniformInt(0, 100), s2 = rnd().uniformInt(0, 100);
    rnd().seed(7);
    rnd().queueInt(9, 4);
    rnd().queueRand(123);
    rnd().queueArc4(0xFFFFFFFFu);
    rnd().queueReal(0.25);
    // `rand` returns its own 123 although integers were queued earlier, as the queues are
    // separate.
    EXPECT_EQ(rnd().rand(), 123);
    EXPECT_EQ(rnd().uniformInt(0, 100), 9);
    EXPECT_EQ(rnd().arc4random(), 0xFFFFFFFFu);
    EXPECT_EQ(rnd().uniformInt(0, 100), 4);
    EXPECT_EQ(rnd().uniformReal(0.0, 1.0), 0.25);
    EXPECT_EQ(rnd().queuedCount(), 0u);
    // Scripted draws did not consume the stream.
    EXPECT_EQ(rnd().uniformInt(0, 100), s1);
    EXPECT_EQ(rnd().uniformInt(0, 100), s2);
}

TEST_F(RandomTest, ShuffleSwapsFromTheEndWithDrawsZeroToI) {
    std::vector<std::string> v{"a", "b", "c", "d"};
    // From a b c d: i = 3 swaps with 0 to give d b c a, i = 2 swaps with itself, and i = 1 swaps
    // with 0 to give b d c a.
    rnd().queueInt(0, 2, 0);  // i = 3, 2, 1
    rnd().shuffle(v);
    EXPECT_EQ(v, (std::vector<std::string>{"b", "d", "c", "a"}));

    std::vector<int> big(20);
    for (int i = 0; i < 20; ++i) big[i] = i;
    rnd().seed(1);
    auto a = big;
    rnd().shuffle(a);
    rnd().seed(1);
    auto b = big;
    rnd().shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, big);
    // Sorting back to the start shows that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, big);
}

TEST(RandomSeeds, UnseededRunsDrawFreshSeeds) {
    // From the device and from the clock fallback alike, no two in a row repeat.
    for (auto* source : {&RandomSource::freshSeed, &RandomSource::clockSeed}) {
        std::set<uint64_t> seen;
        for (int i = 0; i < 8; ++i) {
            seen.insert(source());
            // The pause lets the clock move on, since a seed taken from the time needs a new
            // reading to differ.
            std::this_thread::sleep_for(std::chrono::microseconds(5));
        }
        EXPECT_EQ(seen.size(), 8u);
    }
}

}  // namespace
