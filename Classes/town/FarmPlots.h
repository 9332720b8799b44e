#pragma once
// The farm's fixed facts and its stored state, shared by the town map (the
// plots' pictures, ripening, harvest) and the farm popup (prices, times,
// purchases). Seed kinds: 1 cauliflower, 2 pumpkin (fields), 3 orange,
// 4 tomato (fruit plants). Plots 1 and 2 are fields, 3 to 7 fruit plants.
#include <cstdint>

namespace FarmPlots {

constexpr int kPlots = 7;
constexpr int kKinds = 4;
constexpr int kCauliflower = 1;
constexpr int kPumpkin = 2;
constexpr int kOrange = 3;
constexpr int kTomato = 4;
// A fruit plant shows this while empty, whatever it grew before.
constexpr const char* kEmptyFruitPlant = "orange_plant_1.png";

struct Seed {
    int growthSeconds;
    int seedPrice;    // on the seed page
    int ripenPrice;   // on the countdown page: ripen at once
    int foodItem;     // the harvest: three of this food
    int health, food; // and the values it gives when eaten
    const char* seedPicture;
    const char* name;
    const char* figures[2];
    const char* growingPicture;
    const char* ripePicture;
    const char* producePicture;  // what flies to the basket at the harvest
};

struct Plot {
    bool field;
    int tappedObject;  // the map object that opens it
    int plants[3];     // the map objects that show it
    int plantCount;
};

bool isKind(int kind);
bool isPlot(int plot);
// Kind 1..4 only.
const Seed& seed(int kind);
// Plot 1..7 only.
const Plot& plot(int plot);
// The plot that a tap on this map object opens; 0 for none.
int plotTappedAt(int object);
// A kind as this plot can grow it: on a field 1 stays 1 and any other kind
// is pumpkin (2); on a fruit plant 3 stays 3 and any other is tomato (4).
int kindForPlot(int plot, int kind);

// --- stored state (every write is flushed) ---
bool isSeeded(int plot);
bool isRipe(int plot);
// The sown kind as the plot grows it (kindForPlot of the stored kind); a
// stored number that is no seed kind is logged.
int sownKind(int plot);
// "TimeOfFarm%d" as stored; a value that is not a finite number is logged
// and reads 0.0, so the plot counts as due.
double ripeTime(int plot);
// Whole seconds from `now` until the plot ripens; 0 or less: due.
double secondsUntilRipe(int plot, int64_t now);

void storeKind(int plot, int kind);
// A seed purchase: sown, ripening at `ripeAt`.
void storeSown(int plot, double ripeAt);
void storeRipeTime(int plot, double ripeAt);
// Ripe now: no time left, the ripe flag set.
void storeRipe(int plot);
// Harvested: empty again, in one flush.
void storeHarvested(int plot);

}  // namespace FarmPlots
