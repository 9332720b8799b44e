#pragma once
// Process-wide game state shared by every screen. Touched on the engine
// thread only.
#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng { class Texture2D; }

// Current home screen: 1 bathroom, 2 kitchen, 3 living room, 4 bedroom, 6 town map.
extern int32_t WhichLavel;
extern bool InLevelScreen;
extern bool FlagMiniGame;
extern bool IsFromLevelScreen;
extern bool isMiniGamePlay;
extern bool isOpenFromMinigame;
extern int32_t WhichGameMiniGame;
extern int32_t SCORE;
extern int32_t CoinCount;
extern int32_t WhichCat;   // initial 1
extern int32_t TopNo;
extern int32_t PupilsNo;   // initial 1
// Selected phone and ringtone (1..5), as the phone shop last chose them.
extern int32_t WhichMobile;
extern int32_t WhichMusic;
// Need hint: 0 none, 1 toilet, 2 food, 3 game, 4 sleep, 5 hospital.
extern int32_t popUpNumber;
// Ailment: 0 none, 1 teeth, 2 tail, 3 broken bones, 4 fever.
extern int32_t whichInjary;
extern bool IsTreatMentDone;
extern bool PlayExpressionSound;
extern bool PlayExpressionSoundHospital;
// TV channel; 0 or 10 is off.
extern int32_t CountTv;
extern bool IsNightView;
extern bool isFountanSoundOn;
extern int32_t FountainSound;
extern int32_t ShowerSound;
extern int32_t CraneSound;
extern bool isIphone;
extern float I5Width;

constexpr int kFoodRows = 80;
constexpr int kBottleRows = 26;
constexpr int kValueColumns = 10;
extern int32_t foodCounter[kFoodRows];
extern int32_t foodValue[kFoodRows][kValueColumns];
extern int32_t bottleCounter[kBottleRows];
extern int32_t bottleValue[kBottleRows][kValueColumns];

// Single-owner globals, kept here so the names stay unique.
extern eng::Texture2D* tex;
extern bool IsFortuneWheel;
extern int32_t FortuneCount;
extern int32_t CountNExt;
extern int32_t current;        // initial 1
extern int32_t _pack;
extern float font_scale;       // initial 1
extern eng::Color4B background_color;  // (28, 27, 31, 255)
extern eng::Color3B color2;            // (166, 191, 178)
extern const char* font_name;          // "Amaranth-Regular.otf"
extern int32_t arryFrogColor[35];
extern int32_t arryFrog[35];
extern int32_t arryFrog2[35];
extern int32_t colorArry[10];
extern int32_t CountTutorial;

// Back to the values at process start (tests).
void resetGameGlobals();
