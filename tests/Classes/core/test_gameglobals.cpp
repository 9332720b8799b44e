// The globals start where a new process finds them, and resetGameGlobals()
// brings every one of them back there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "core/GameGlobals.h"

namespace {

// Compares with written-out values and not with a copy taken at load, so a wrong start value is
// found as well as an incomplete reset.
void expectStartValues() {
    for (int32_t v : {WhichLavel, WhichGameMiniGame, SCORE, CoinCount, TopNo, WhichMobile, WhichMusic, popUpNumber,
                      whichInjary, CountTv, FountainSound, ShowerSound, CraneSound, FortuneCount, CountNExt, _pack,
                      CountTutorial})
        EXPECT_EQ(v, 0);
    for (bool b : {InLevelScreen, FlagMiniGame, IsFromLevelScreen, isMiniGamePlay, isOpenFromMinigame, IsTreatMentDone,
                   PlayExpressionSound, PlayExpressionSoundHospital, IsNightView, isFountanSoundOn, isIphone,
                   IsFortuneWheel})
        EXPECT_FALSE(b);
    EXPECT_EQ(WhichCat, 1);
    EXPECT_EQ(PupilsNo, 1);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(I5Width, 0.0f);
    EXPECT_EQ(font_scale, 1.0f);
    EXPECT_EQ(tex, nullptr);
    EXPECT_EQ(background_color, eng::Color4B(28, 27, 31, 255));
    EXPECT_EQ(color2, eng::Color3B(166, 191, 178));
    EXPECT_STREQ(font_name, "Amaranth-Regular.otf");

    // The array is taken by reference, so sizeof gives the size of the whole array. Passed as a
    // pointer, just its first few bytes would be checked.
    const auto zero = [](const auto& array) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&array);
        return std::all_of(bytes, bytes + sizeof array, [](unsigned char b) { return b == 0; });
    };
    EXPECT_TRUE(zero(foodCounter));
    EXPECT_TRUE(zero(foodValue));
    EXPECT_TRUE(zero(bottleCounter));
    EXPECT_TRUE(zero(bottleValue));

    // Elements not listed are zero, so the tails are checked too: 25 zeros after the ten numbers
    // of frogColor and 24 after the eleven of frog. The two lists differ by the 2 near the start.
    const int32_t frogColor[35] = {0, 4, 6, 8, 10, 12, 16, 20, 24, 30};
    const int32_t frog[35] = {0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30};
    const int32_t colours[10] = {1, 2, 3, 4};
    EXPECT_TRUE(std::equal(std::begin(frogColor), std::end(frogColor), arryFrogColor));
    EXPECT_TRUE(std::equal(std::begin(frog), std::end(frog), arryFrog));
    EXPECT_TRUE(std::equal(std::begin(frog), std::end(frog), arryFrog2));
    EXPECT_TRUE(std::equal(std::begin(colours), std::end(colours), colorArry));
}

TEST(GameGlobals, StartValuesAtLoadAndAfterReset) {
    {
        // This pass needs globals that nothing in the process has changed yet. The test ends in
        // the reset state, so a repeated run finds them that way again.
        SCOPED_TRACE("at load");
        expectStartValues();
    }

    // Everything moved away from its start, as a session of play would.
    WhichLavel = WhichGameMiniGame = SCORE = CoinCount = TopNo = WhichMobile = WhichMusic = 7;
    popUpNumber = whichInjary = CountTv = FountainSound = ShowerSound = CraneSound = 7;
    FortuneCount = CountNExt = _pack = CountTutorial = WhichCat = PupilsNo = current = 7;
    InLevelScreen = FlagMiniGame = IsFromLevelScreen = isMiniGamePlay = isOpenFromMinigame = true;
    IsTreatMentDone = PlayExpressionSound = PlayExpressionSoundHospital = IsNightView = true;
    isFountanSoundOn = isIphone = IsFortuneWheel = true;
    I5Width = 44.0f;
    font_scale = 2.0f;
    // Not a real texture, so the reset may overwrite the pointer but must not follow or release
    // it.
    tex = reinterpret_cast<eng::Texture2D*>(static_cast<uintptr_t>(16));  // never drawn
    background_color = eng::Color4B(1, 2, 3, 4);
    color2 = eng::Color3B(1, 2, 3);
    font_name = "other.ttf";
    // Sets each byte to 1, so an element left out by the reset fails the byte check.
    std::memset(foodCounter, 1, sizeof foodCounter);
    std::memset(foodValue, 1, sizeof foodValue);
    std::memset(bottleCounter, 1, sizeof bottleCounter);
    std::memset(bottleValue, 1, sizeof bottleValue);
    std::fill(std::begin(arryFrogColor), std::end(arryFrogColor), 9);
    std::fill(std::begin(arryFrog), std::end(arryFrog), 9);
    std::fill(std::begin(arryFrog2), std::end(arryFrog2), 9);
    std::fill(std::begin(colorArry), std::end(colorArry), 9);

    resetGameGlobals();
    SCOPED_TRACE("after reset");
    expectStartValues();
}

}  // namespace
