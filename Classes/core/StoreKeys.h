#pragma once
// The settings-store keys that more than one file reads or writes, and the
// builders of the keys that carry a number. Every such key is spelled here
// once; the stored files of earlier versions use exactly these texts.
#include <string>

namespace StoreKeys {

// --- coins, lives, best scores and needs (NativeInterface) ---
inline constexpr const char* kTotaleCoins = "TotaleCoins";
inline constexpr const char* kTotaleLife = "TotaleLife";
inline constexpr const char* kTotaleCoin = "TotaleCoin";  // the second coin counter
// "progressStatusOfLavel%d": need 1 health, 2 food, 3 happiness, 4 sleep.
std::string progressStatusOfLavel(int need);
// "ScoreOfMiniGame%d": the best score of mini-game `game`.
std::string scoreOfMiniGame(int game);

// --- inventories (saved in the background, loaded at start-up) ---
std::string foodCounter(int item);               // "foodCounter%d"
std::string foodValue(int item, int column);     // "foodValue%d_%d"
std::string bottleCounter(int type);             // "bottleCounter%d"
std::string bottleValue(int type, int column);   // "bottleValue_%d_%d"

// --- life cycle and the catch-up after time away ---
inline constexpr const char* kIasAppLoadeFirstTime = "IasAppLoadeFirstTime";
inline constexpr const char* kIsInBackground = "isInBackground";
inline constexpr const char* kScaleRatio = "ScaleRatio";
// The local time of the last move to the background.
inline constexpr const char* kYearForLife = "yearForLife";
inline constexpr const char* kMonthForLife = "monthForLife";
inline constexpr const char* kDayForLife = "dayForLife";
inline constexpr const char* kHourForLife = "hourForLife";
inline constexpr const char* kMinutesForLife = "minutesForLife";
inline constexpr const char* kSecondsForLife = "secondsForLife";

// --- owned by the rooms and the shops, initialised or read at start-up ---
inline constexpr const char* kIsCatSleeping = "IsCatSleeping";
inline constexpr const char* kCountTv = "CountTv";
inline constexpr const char* kWhichCat = "WhichCat";
inline constexpr const char* kCatTop = "CatTop";
inline constexpr const char* kCatPupil = "CatPupil";
inline constexpr const char* kMobile = "Mobile";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kIsLampBed = "IsLampBed";
inline constexpr const char* kIsWindow = "IsWindow";
inline constexpr const char* kIslightBath = "IslightBath";
inline constexpr const char* kIsKitchen = "IsKitchen";
inline constexpr const char* kIsLampLiving = "IsLampLiving";
inline constexpr const char* kIsWindowLiving = "IsWindowLiving";
// Owned items of the phone shop and the wardrobe, by item number.
std::string isMobile(int item);          // "IsMobile%d"
std::string isMusic(int item);           // "IsMusic%d"
std::string isCatPurchased(int item);    // "IsCatPurchased%d"
std::string isPupilPurchased(int item);  // "IsPupilPurchased%d"
std::string isTopPurchased(int item);    // "IsTopPurchased%d"
// The coin shop's free video: the local time of the last opening that found
// it available, and the end of the countdown ("TimeOfVideo%d" of 1, seconds
// since the epoch, a double).
inline constexpr const char* kYearForVideo = "yearForVideo";
inline constexpr const char* kMonthForVideo = "monthForVideo";
inline constexpr const char* kDayForVideo = "dayForVideo";
inline constexpr const char* kHourForVideo = "hourForVideo";
inline constexpr const char* kMinutesForVideo = "minutesForVideo";
inline constexpr const char* kSecondsForVideo = "secondsForVideo";
std::string timeOfVideo(int video);  // "TimeOfVideo%d"
// A pending hospital visit, by ailment 1..4.
std::string isHospitalView(int ailment);  // "isHospitalView%d"

// --- the farm, by plot 1..7 (the map and the farm popup) ---
std::string isSeedsInFarmNo(int plot);   // "isSeedsInFarmNo%d": sown (growing or ripe)
std::string whichFriutInFarm(int plot);  // "whichFriutInFarm%d": the seed kind last sown
std::string timeOfFarm(int plot);        // "TimeOfFarm%d": wall-clock second it ripens, 0.0 once ripe
std::string isFarmGrow(int plot);        // "isFarmGrow%d": ripe

}  // namespace StoreKeys
