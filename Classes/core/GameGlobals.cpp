/*
 * Holds the storage of the process-wide game state and can put it back to its start values. One
 * macro list names each global with its initialisers, and it is expanded twice: once into
 * definitions, once into the body of resetGameGlobals, which copies a stored start value over each
 * global through restore. A new global needs an extern declaration in the header, which supplies
 * its type, and one entry in the list.
 */
#include "core/GameGlobals.h"

#include <cstring>
#include <type_traits>

// Every global with its start value, in one list: the definitions below and
// resetGameGlobals() are both generated from it, so the two cannot drift.
// Arrays list their leading elements; the rest start at 0.
#define ZB_GAME_GLOBALS(X)                                                \
    X(WhichLavel, 0)                                                      \
    X(InLevelScreen, false)                                               \
    X(FlagMiniGame, false)                                                \
    X(IsFromLevelScreen, false)                                           \
    X(isMiniGamePlay, false)                                              \
    X(isOpenFromMinigame, false)                                          \
    X(WhichGameMiniGame, 0)                                               \
    X(SCORE, 0)                                                           \
    X(CoinCount, 0)                                                       \
    X(WhichCat, 1)                                                        \
    X(TopNo, 0)                                                           \
    X(PupilsNo, 1)                                                        \
    X(WhichMobile, 0)                                                     \
    X(WhichMusic, 0)                                                      \
    X(popUpNumber, 0)                                                     \
    X(whichInjary, 0)                                                     \
    X(IsTreatMentDone, false)                                             \
    X(PlayExpressionSound, false)                                         \
    X(PlayExpressionSoundHospital, false)                                 \
    X(CountTv, 0)                                                         \
    X(IsNightView, false)                                                 \
    X(isFountanSoundOn, false)                                            \
    X(FountainSound, 0)                                                   \
    X(ShowerSound, 0)                                                     \
    X(CraneSound, 0)                                                      \
    X(isIphone, false)                                                    \
    X(I5Width, 0.0f)                                                      \
    X(foodCounter)                                                        \
    X(foodValue)                                                          \
    X(bottleCounter)                                                      \
    X(bottleValue)                                                        \
    X(tex, nullptr)                                                       \
    X(IsFortuneWheel, false)                                              \
    X(FortuneCount, 0)                                                    \
    X(CountNExt, 0)                                                       \
    X(current, 1)                                                         \
    X(_pack, 0)                                                           \
    X(font_scale, 1.0f)                                                   \
    X(background_color, eng::Color4B(28, 27, 31, 255))                    \
    X(color2, eng::Color3B(166, 191, 178))                                \
    X(font_name, "Amaranth-Regular.otf")                                  \
    X(arryFrogColor, 0, 4, 6, 8, 10, 12, 16, 20, 24, 30)                  \
    X(arryFrog, 0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30)                    \
    X(arryFrog2, 0, 2, 4, 6, 8, 10, 12, 16, 20, 24, 30)                   \
    X(colorArry, 1, 2, 3, 4)                                              \
    X(CountTutorial, 0)

// The types come from the declarations in the header.
#define ZB_DEFINE_GLOBAL(name, ...) decltype(name) name = {__VA_ARGS__};
// X(WhichCat, 1) turns into decltype(WhichCat) WhichCat = {1}. An entry without values, such as
// foodCounter, gets empty braces and starts as all zeros. arryFrogColor lists 10 values for 35
// elements, so indexes 10 to 34 are 0.
ZB_GAME_GLOBALS(ZB_DEFINE_GLOBAL)
#undef ZB_DEFINE_GLOBAL

namespace {

// Arrays cannot be assigned, so they are copied as bytes. T keeps the array's full extent, so
// sizeof covers the whole of it: foodValue is 80 rows of 10 four-byte numbers, 3200 bytes.
// Pointers such as tex and font_name take the other branch, where only the pointer is replaced and
// nothing it pointed to is freed.
template <class T>
void restore(T& global, const T& start) {
    if constexpr (std::is_array_v<T>) std::memcpy(global, start, sizeof global);
    else global = start;
}

}  // namespace

// Changes memory only: values read from the settings store at launch, such as the inventories, are
// lost here until they are loaded again.
void resetGameGlobals() {
// The start value is built from the list and not from the global, so the reset is right even when
// its first call comes after the globals have changed. The braces give each entry its own scope,
// so the name start can be reused.
#define ZB_RESET_GLOBAL(name, ...)                                         \
    {                                                                      \
        static const std::remove_cv_t<decltype(name)> start = {__VA_ARGS__}; \
        restore(name, start);                                              \
    }
    ZB_GAME_GLOBALS(ZB_RESET_GLOBAL)
#undef ZB_RESET_GLOBAL
}
