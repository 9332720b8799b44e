/*
 * Combines two constant tables, seeds by kind and plots by number, with a few values per plot in
 * the user-default store. No state is cached here: each query reads the store again, so the map
 * and the popup see each other's writes at once. A plot goes from sown to ripe to empty through
 * storeSown, storeRipe and storeHarvested, while its kind is written separately by storeKind.
 */
#include "town/FarmPlots.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include "core/StoreKeys.h"

namespace FarmPlots {

namespace {

// Indexed by kind; entry 0 unused.
const Seed kSeeds[kKinds + 1] = {
    {},
    {36000, 20, 100, 59, 5, 30, "shop_food_59.png", "CAULIFLOWER", {"5%", "8%"}, "cauliflower_1.png",
     "cauliflower_3.png", "cauliflower_3.png"},
    {86400, 30, 150, 60, 2, 20, "shop_food_60.png", "PUMPKIN", {"10%", "20%"}, "pumkin_1.png", "pumkin_3.png",
     "pumkin_3.png"},
    {2700, 5, 25, 51, 2, 15, "shop_food_51.png", "ORANGE", {"3%", "5%"}, "orange_plant_2.png",
     "orange_plant_3.png", "orange.png"},
    {7200, 7, 35, 14, 1, 10, "shop_food_14.png", "TOMATO", {"5%", "7%"}, "tomato_plant_2.png",
     "tomato_plant_3.png", "tomato.png"},
};

// Indexed by plot; entry 0 unused.
const Plot kPlotTable[kPlots + 1] = {
    {},
    {true, 14, {36, 54, 55}, 3},
    {true, 15, {61, 62, 63}, 3},
    {false, 5, {5}, 1},
    {false, 53, {53}, 1},
    {false, 43, {43}, 1},
    {false, 52, {52}, 1},
    {false, 56, {56}, 1},
};

eng::UserDefault& store() { return eng::UserDefault::getInstance(); }

}  // namespace

bool isKind(int kind) { return kind >= 1 && kind <= kKinds; }
bool isPlot(int p) { return p >= 1 && p <= kPlots; }
// No range check: callers test with isKind first or take the kind from kindForPlot, which gives 1
// to 4 for whatever number it gets.
const Seed& seed(int kind) { return kSeeds[kind]; }
const Plot& plot(int p) { return kPlotTable[p]; }

int plotTappedAt(int object) {
    for (int p = 1; p <= kPlots; ++p)
        if (kPlotTable[p].tappedObject == object) return p;
    return 0;
}

int kindForPlot(int p, int kind) {
    if (plot(p).field) return kind == kCauliflower ? kCauliflower : kPumpkin;
    return kind == kOrange ? kOrange : kTomato;
}

bool isSeeded(int p) { return store().getBoolForKey(StoreKeys::isSeedsInFarmNo(p)); }
bool isRipe(int p) { return store().getBoolForKey(StoreKeys::isFarmGrow(p)); }

int sownKind(int p) {
    const int stored = store().getIntegerForKey(StoreKeys::whichFriutInFarm(p));
    const int kind = kindForPlot(p, stored);
    if (!isKind(stored)) eng::log("farm plot %d: stored seed kind %d is none; growing kind %d", p, stored, kind);
    return kind;
}

double ripeTime(int p) {
    const double at = store().getDoubleForKey(StoreKeys::timeOfFarm(p));
    if (std::isfinite(at)) return at;
    eng::log("farm plot %d: ripening time is not a number; the plot is due", p);
    return 0.0;
}

// The stored time loses its fraction before the subtraction: 1000.7 at now 998 gives 2, and at now
// 1000 gives 0, which is due.
double secondsUntilRipe(int p, int64_t now) { return std::floor(ripeTime(p)) - static_cast<double>(now); }

void storeKind(int p, int kind) {
    store().setIntegerForKey(StoreKeys::whichFriutInFarm(p), kind);
    store().flush();
}

void storeSown(int p, double ripeAt) {
    store().setBoolForKey(StoreKeys::isSeedsInFarmNo(p), true);
    store().flush();
    storeRipeTime(p, ripeAt);
}

void storeRipeTime(int p, double ripeAt) {
    store().setDoubleForKey(StoreKeys::timeOfFarm(p), ripeAt);
    store().flush();
}

// The time is flushed before the flag. If the program stops between the two, the plot is still
// sown with time 0, and the map ripens it on its next start.
void storeRipe(int p) {
    storeRipeTime(p, 0.0);
    store().setBoolForKey(StoreKeys::isFarmGrow(p), true);
    store().flush();
}

// The stored kind stays as it was; the map's harvest still reads it after this call.
void storeHarvested(int p) {
    store().setBoolForKey(StoreKeys::isFarmGrow(p), false);
    store().setBoolForKey(StoreKeys::isSeedsInFarmNo(p), false);
    store().flush();
}

}  // namespace FarmPlots
