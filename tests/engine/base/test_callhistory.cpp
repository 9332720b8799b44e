// The `calls` and `sounds` records keep the newest entries of a long session
// and say how many older ones were dropped.
#include <gtest/gtest.h>

#include <sstream>

#include "EngineFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/CallHistory.h"
#include "hosts/HeadlessHost.h"
#include "platform/PlatformRecorder.h"

using namespace eng;

namespace {

// One size case: the bound given to the history and how many entries are then added to it.
struct Bound {
    size_t keep, added;
};

class CallHistoryBound : public ::testing::TestWithParam<Bound> {};

// Entries are the numbers 1 to `added` as text, so the survivors can be computed. With 25 added
// and 8 kept, 17 were dropped and the first line left must be "18". Dropped plus kept must equal
// the number added, so no entry goes uncounted.
TEST_P(CallHistoryBound, KeepsTheNewestAndCountsTheRest) {
    const Bound& b = GetParam();
    CallHistory h(b.keep);
    for (size_t i = 1; i <= b.added; ++i) h.add(std::to_string(i));
    const size_t kept = h.lines().size();
    if (b.added <= b.keep) {
        EXPECT_EQ(kept, b.added);
    } else {
        EXPECT_GE(kept, b.keep);
        // The history may run over its bound by a quarter before it trims. For a bound of 8 that
        // allows 8 to 10 lines, so adding 11 must drop at least one.
        EXPECT_LE(kept, b.keep + b.keep / 4);
    }
    EXPECT_EQ(h.dropped() + kept, b.added);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(h.lines()[i], std::to_string(b.added - kept + 1 + i));

    std::ostringstream out;
    h.print(out, "calls");
    std::string expected = h.dropped() ? "(" + std::to_string(h.dropped()) + " earlier calls dropped)\n" : "";
    for (const auto& l : h.lines()) expected += l + "\n";
    EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CallHistoryBound,
                         ::testing::Values(Bound{8, 0}, Bound{8, 8}, Bound{8, 10}, Bound{8, 11}, Bound{8, 25},
                                           Bound{100000, 250001}),
                         [](const ::testing::TestParamInfo<Bound>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must differ within the suite.
                             return "keep" + std::to_string(info.param.keep) + "_add" +
                                    std::to_string(info.param.added);
                         });

class HostHistories : public testing_support::EngineFixture {};

TEST_F(HostHistories, CallsAndSoundsArePrintedWithTheDroppedCount) {
    auto& calls = platform::PlatformRecorder::getInstance();
    auto& audio = AudioEngine::getInstance();
    // With a bound of 2 the quarter of slack is 2 / 4 = 0 in integers, so five entries leave
    // exactly two and a dropped count of 3.
    calls.history().setKeep(2);
    audio.getCallHistory().setKeep(2);
    for (int i = 0; i < 5; ++i) {
        calls.record("ads", "show", {std::to_string(i)});
        audio.playEffect("e" + std::to_string(i) + ".mp3");
    }
    EXPECT_EQ(calls.calls().size(), 2u);
    EXPECT_TRUE(calls.contains("ads show 4"));
    EXPECT_FALSE(calls.contains("ads show 0"));

    host::HostSession session{host::HostOptions{}};
    std::ostringstream out, err;
    host::HeadlessHost headless(session, out, err);
    ASSERT_TRUE(headless.runCommand("calls"));
    ASSERT_TRUE(headless.runCommand("sounds"));
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "(3 earlier calls dropped)");
    // Both commands write to the same stream, so the sound header follows straight after the last
    // platform call.
    EXPECT_NE(out.str().find("ads show 3\nads show 4\n(3 earlier sound calls dropped)\neffect play e3.mp3"),
              std::string::npos)
        << out.str();

    // A reset starts a new record with the usual bound.
    calls.reset();
    audio.reset();
    EXPECT_EQ(calls.history().dropped(), 0u);
    for (int i = 0; i < 5; ++i) calls.record("ads", "show");
    // Five entries would not fit the bound of 2 set earlier, so keeping them all shows that the
    // reset also restored the bound.
    EXPECT_EQ(calls.calls().size(), 5u);
}

}  // namespace
