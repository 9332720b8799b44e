// The fortune wheel with scripted arc4random draws: steps, final angle,
// result label and prize; the second spin; a close mid-spin.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "shop/FourtuneWheel.h"

using namespace eng;

namespace {

// The first draw that gives n steps: ceil((n - 12) · 2^32 / 14).
uint32_t firstDrawFor(int n) {
    // n must lie between 12 and 25. The 14 possible step counts share the 32-bit range evenly, and
    // k is the zero-based number of the share; 64 bits are needed because k is shifted up by 32.
    const uint64_t k = static_cast<uint64_t>(n - 12);
    // Adding 13 before dividing by 14 rounds up. For 13 steps this gives 306783379, while
    // 306783378, the rounded-down value, would still give 12 steps.
    return static_cast<uint32_t>(((k << 32) + 13) / 14);
}

// Every inventory entry and the balance that are not zero.
std::string prizes() {
    std::string s;
    // An entry is listed if its count or either value is set, so a prize written to the wrong
    // place shows up as well. An empty result therefore means that nothing at all was given.
    for (int n = 1; n <= 60; ++n)
        if (foodCounter[n] || foodValue[n][1] || foodValue[n][2])
            s += "food " + std::to_string(n) + ": " + std::to_string(foodCounter[n]) + " health " +
                 std::to_string(foodValue[n][1]) + " food " + std::to_string(foodValue[n][2]) + "; ";
    for (int t = 1; t <= 15; ++t) {
        bool any = bottleCounter[t] != 0;
        std::string row;
        for (int c = 0; c <= 4; ++c) {
            any = any || bottleValue[t][c] != 0;
            row += (c ? " " : "") + std::to_string(bottleValue[t][c]);
        }
        if (any) s += "potion " + std::to_string(t) + ": " + std::to_string(bottleCounter[t]) + " [" + row + "]; ";
    }
    // The balance counts as a prize because SetUp sets it to 0.
    if (int c = shop_test::coins()) s += "coins " + std::to_string(c) + "; ";
    return s;
}

class Wheel : public shop_test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        living = showScreen(ScreenKind::LivingroomView);
        // The room's idle cat draws from the same source; the scripted draws
        // are the wheel's alone.
        living->unschedule(CatActor::kIdleKey);
        shop_test::setCoins(0);
    }
    // As the living room opens it.
    FourtuneWheel* open(std::initializer_list<uint32_t> draws) {
        // Queued before the wheel is made, since it starts its first spin by itself, without a
        // tap. Further draws wait in order for a second spin.
        for (uint32_t r : draws) RandomSource::getInstance().queueArc4(r);
        PlayExpressionSound = true;
        IsFortuneWheel = true;
        auto* wheel = new FourtuneWheel();
        EXPECT_TRUE(wheel->init());
        wheel->autorelease();
        living->addChild(wheel, kHighPopupZOrder, kPopupTag);
        return wheel;
    }
    // One step lasts 30 frames, and two more let the last one finish: 12 steps take 362 frames.
    void spinFor(int steps) { step(steps * 30 + 2); }

    PanelScreen* living = nullptr;
};

struct SpinCase {
    const char* name;
    uint32_t draw;
    int steps;
    int angle;
    const char* label;
    const char* prize;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

// Each step turns the wheel by 30 degrees, so the angle is steps times 30 modulo 360: 13 steps
// make 390, which is 30. Twelve steps are a full turn, which is why 24 and 25 steps repeat the
// results of 12 and 13.
const SpinCase kSpins[] = {
    {"Steps12", firstDrawFor(12), 12, 0, "Spin Again", ""},
    {"Steps13", firstDrawFor(13), 13, 30, "Potion", "potion 1: 1 [100 0 0 0 0]; "},
    {"Steps14", firstDrawFor(14), 14, 60, "CupCake", "food 24: 1 health 3 food 25; "},
    // Potion 8 goes to column 1, as the wheel always gave it.
    {"Steps15", firstDrawFor(15), 15, 90, "Potion", "potion 8: 1 [0 -50 0 0 0]; "},
    {"Steps16", firstDrawFor(16), 16, 120, "Orange", "food 51: 1 health 2 food 15; "},
    {"Steps17", firstDrawFor(17), 17, 150, "Potion", "potion 15: 1 [100 0 0 0 0]; "},
    {"Steps18", firstDrawFor(18), 18, 180, "Try Again", ""},
    {"Steps19", firstDrawFor(19), 19, 210, "Juice", "food 27: 1 health 2 food 10; "},
    {"Steps20", firstDrawFor(20), 20, 240, "Potion", "potion 12: 1 [0 -10 0 0 0]; "},
    {"Steps21", firstDrawFor(21), 21, 270, "Burger", "food 1: 1 health 5 food 30; "},
    {"Steps22", firstDrawFor(22), 22, 300, "Potion", "potion 4: 1 [0 0 0 100 0]; "},
    {"Steps23", firstDrawFor(23), 23, 330, "100 Coins", "coins 100; "},
    {"Steps24", firstDrawFor(24), 24, 0, "Spin Again", ""},
    {"Steps25", firstDrawFor(25), 25, 30, "Potion", "potion 1: 1 [100 0 0 0 0]; "},
    // The largest draw still gives 25 steps, never 26.
    {"LargestDraw", 0xFFFFFFFFu, 25, 30, "Potion", "potion 1: 1 [100 0 0 0 0]; "},
    {"LastDrawOf13Steps", firstDrawFor(14) - 1, 13, 30, "Potion", "potion 1: 1 [100 0 0 0 0]; "},
};

class WheelSpin : public Wheel, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(WheelSpin, DrawGivesStepsAngleLabelAndPrize) {
    const SpinCase& c = GetParam();
    EXPECT_EQ(FourtuneWheel::stepsFor(c.draw), c.steps);
    FourtuneWheel* wheel = open({c.draw});
    // Stops one step short of the end, for 12 steps at frame 332, to show that the prize is not
    // given before the wheel rests. The 30 frames stepped below complete the spin.
    spinFor(c.steps - 1);
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(prizes(), "");
    step(30);
    EXPECT_FALSE(wheel->isSpinning());
    // The rotation keeps adding up over full turns and is not wrapped by the wheel: 25 steps leave
    // it at 750, which is 30 here.
    EXPECT_EQ(static_cast<int>(wheel->getWheel()->getRotation()) % 360, c.angle);
    EXPECT_EQ(wheel->getResultLabel()->getString(), c.label);
    EXPECT_EQ(prizes(), c.prize);
    EXPECT_EQ(wheel->getIndicator()->getFileName(), "fw_indicator_on.png");
    EXPECT_FLOAT_EQ(wheel->getIndicator()->getRotation(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ScriptedDraws, WheelSpin, ::testing::ValuesIn(kSpins),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.name; });

TEST_F(Wheel, SpinAgainLetsOnlyATapOnTheLabelSpinOnceMore) {
    FourtuneWheel* wheel = open({firstDrawFor(12), firstDrawFor(13)});
    spinFor(12);
    ASSERT_TRUE(wheel->canSpinAgain());
    tapOn(wheel->getWheel());
    EXPECT_FALSE(wheel->isSpinning());
    tapOn(wheel->getResultLabel());
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_FALSE(wheel->canSpinAgain());
    // The old result stays on the label while the wheel turns again and is replaced when the
    // second spin ends.
    EXPECT_EQ(wheel->getResultLabel()->getString(), "Spin Again");
    EXPECT_EQ(wheel->getIndicator()->getFileName(), "fw_indicator_on.png");
    // The second spin turns on from 360: 360 + 13 · 30 ends at 30.
    spinFor(13);
    EXPECT_EQ(wheel->getResultLabel()->getString(), "Potion");
    EXPECT_EQ(prizes(), "potion 1: 1 [100 0 0 0 0]; ");
    // After a prize the label does nothing.
    tapOn(wheel->getResultLabel());
    EXPECT_FALSE(wheel->isSpinning());
}

TEST_F(Wheel, WinningTheSameFoodTwiceCountsTwoAndKeepsItsValues) {
    for (int i = 0; i < 2; ++i) {
        open({firstDrawFor(14)});
        spinFor(14);
        // Takes the finished wheel away so that the next round opens a new one under the same tag.
        living->removeChildByTag(kPopupTag);
    }
    // The count is added up but the values are set: health stays at 3 and does not become 6.
    EXPECT_EQ(prizes(), "food 24: 2 health 3 food 25; ");
}

TEST_F(Wheel, CloseMidSpinStopsTheSoundAndGivesNothing) {
    // 23 steps would win 100 coins, so a prize given despite the close would show in the balance.
    FourtuneWheel* wheel = open({firstDrawFor(23)});
    std::string spinSound;
    for (const std::string& s : sounds())
        if (s.find("wheel_spin_loop.mp3") != std::string::npos) spinSound = s;
    ASSERT_NE(spinSound, "");
    // The id at the end of the log line ties the stop to this very sound, so stopping another
    // effect would not pass.
    const std::string id = spinSound.substr(spinSound.rfind("id=") + 3);
    // 100 frames are a little over three of the 23 steps, well inside the spin.
    step(100);
    tapOn(wheel->getCloseButton());
    EXPECT_EQ(living->getChildByTag(kPopupTag), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_FALSE(IsFortuneWheel);
    bool stopped = false;
    for (const std::string& s : sounds()) stopped = stopped || s == "effect stop " + id;
    EXPECT_TRUE(stopped);
    // Lets the time of a whole spin pass after the close, so that a step still scheduled would
    // have time to hand out the prize.
    step(23 * 30);
    EXPECT_EQ(prizes(), "");
}

}  // namespace
