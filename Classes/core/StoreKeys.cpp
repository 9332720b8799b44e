/*
 * Turns a number, or a pair of numbers, into settings-store key text by filling a printf pattern.
 * The builders keep no state and check no range, so equal arguments give equal text and an
 * out-of-range number still yields a key.
 */
#include "core/StoreKeys.h"

#include <cstdio>

namespace {

// The buffer holds 63 characters plus the terminator; the longest key here, bottleValue_%d_%d with
// two 11-character ints, needs 35.
std::string format(const char* pattern, int a) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, a);
    return key;
}

// The first %d takes `a`. The underscore between the numbers keeps pairs apart: foodValue(1, 23)
// gives foodValue1_23, foodValue(12, 3) gives foodValue12_3.
std::string format(const char* pattern, int a, int b) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, a, b);
    return key;
}

}  // namespace

namespace StoreKeys {

std::string progressStatusOfLavel(int need) { return format("progressStatusOfLavel%d", need); }
std::string scoreOfMiniGame(int game) { return format("ScoreOfMiniGame%d", game); }

std::string foodCounter(int item) { return format("foodCounter%d", item); }
std::string foodValue(int item, int column) { return format("foodValue%d_%d", item, column); }
std::string bottleCounter(int type) { return format("bottleCounter%d", type); }
std::string bottleValue(int type, int column) { return format("bottleValue_%d_%d", type, column); }

std::string isMobile(int item) { return format("IsMobile%d", item); }
std::string isMusic(int item) { return format("IsMusic%d", item); }
std::string isCatPurchased(int item) { return format("IsCatPurchased%d", item); }
std::string isPupilPurchased(int item) { return format("IsPupilPurchased%d", item); }
std::string isTopPurchased(int item) { return format("IsTopPurchased%d", item); }
std::string timeOfVideo(int video) { return format("TimeOfVideo%d", video); }
std::string isHospitalView(int ailment) { return format("isHospitalView%d", ailment); }

std::string isSeedsInFarmNo(int plot) { return format("isSeedsInFarmNo%d", plot); }
std::string whichFriutInFarm(int plot) { return format("whichFriutInFarm%d", plot); }
std::string timeOfFarm(int plot) { return format("TimeOfFarm%d", plot); }
std::string isFarmGrow(int plot) { return format("isFarmGrow%d", plot); }

}  // namespace StoreKeys
