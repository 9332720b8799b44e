#include "core/GameGlobals.h"

#include <algorithm>
#include <cstring>

int32_t WhichLavel = 0;
bool InLevelScreen = false;
bool FlagMiniGame = false;
bool IsFromLevelScreen = false;
bool isMiniGamePlay = false;
bool isOpenFromMinigame = false;
int32_t WhichGameMiniGame = 0;
int32_t SCORE = 0;
int32_t CoinCount = 0;
int32_t WhichCat = 1;
int32_t TopNo = 0;
int32_t PupilsNo = 1;
int32_t WhichMobile = 0;
int32_t WhichMusic = 0;
int32_t popUpNumber = 0;
int32_t whichInjary = 0;
bool IsTreatMentDone = false;
bool PlayExpressionSound = false;
bool PlayExpressionSoundHospital = false;
int32_t CountTv = 0;
bool IsNightView = false;
bool isFountanSoundOn = false;
int32_t FountainSound = 0;
int32_t ShowerSound = 0;
int32_t CraneSound = 0;
bool isIphone = false;
float I5Width = 0.0f;

int32_t foodCounter[kFoodRows] = {};
int32_t foodValue[kFoodRows][kValueColumns] = {};
int32_t bottleCounter[kBottleRows] = {};
int32_t bottleValue[kBottleRows][kValueColumns] = {};

eng::Texture2D* tex = nullptr;
bool IsFortuneWheel = false;
int32_t FortuneCount = 0;
int32_t CountNExt = 0;
int32_t current = 1;
int32_t _pack = 0;
float font_scale = 1.0f;
eng::Color4B background_color(28, 27, 31, 255);
eng::Color3B color2(166, 191, 178);
const char* font_name = "Amaranth-Regular.otf";
int32_t arryFrogColor[35] = {0, 4, 6, 8, 10, 12, 16, 20, 24, 30};
int32_t arryFrog[35] = {0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30};
int32_t arryFrog2[35] = {0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30};
int32_t colorArry[10] = {1, 2, 3, 4};
int32_t CountTutorial = 0;

void resetGameGlobals() {
    WhichLavel = 0;
    InLevelScreen = FlagMiniGame = IsFromLevelScreen = isMiniGamePlay = isOpenFromMinigame = false;
    WhichGameMiniGame = SCORE = CoinCount = 0;
    WhichCat = 1;
    TopNo = 0;
    PupilsNo = 1;
    WhichMobile = WhichMusic = 0;
    popUpNumber = whichInjary = 0;
    IsTreatMentDone = PlayExpressionSound = PlayExpressionSoundHospital = false;
    CountTv = 0;
    IsNightView = isFountanSoundOn = false;
    FountainSound = ShowerSound = CraneSound = 0;
    isIphone = false;
    I5Width = 0.0f;
    std::memset(foodCounter, 0, sizeof foodCounter);
    std::memset(foodValue, 0, sizeof foodValue);
    std::memset(bottleCounter, 0, sizeof bottleCounter);
    std::memset(bottleValue, 0, sizeof bottleValue);
    tex = nullptr;
    IsFortuneWheel = false;
    FortuneCount = CountNExt = 0;
    current = 1;
    _pack = 0;
    font_scale = 1.0f;
    background_color = eng::Color4B(28, 27, 31, 255);
    color2 = eng::Color3B(166, 191, 178);
    font_name = "Amaranth-Regular.otf";
    const int32_t frogColor[] = {0, 4, 6, 8, 10, 12, 16, 20, 24, 30};
    const int32_t frog[] = {0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30};
    std::fill(std::begin(arryFrogColor), std::end(arryFrogColor), 0);
    std::fill(std::begin(arryFrog), std::end(arryFrog), 0);
    std::fill(std::begin(arryFrog2), std::end(arryFrog2), 0);
    std::copy(std::begin(frogColor), std::end(frogColor), arryFrogColor);
    std::copy(std::begin(frog), std::end(frog), arryFrog);
    std::copy(std::begin(frog), std::end(frog), arryFrog2);
    std::fill(std::begin(colorArry), std::end(colorArry), 0);
    colorArry[0] = 1; colorArry[1] = 2; colorArry[2] = 3; colorArry[3] = 4;
    CountTutorial = 0;
}
