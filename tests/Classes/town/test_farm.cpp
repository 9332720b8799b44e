// The farm plots on the town map: the restore when the map is built,
// sowing, ripening on the wall clock and the harvest into the food store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FarmFixture.h"

using namespace eng;

namespace {

// Drives the farm through the store, the wall clock and the map, then reads back pictures,
// scheduled checks and saved keys. A plot goes from sown to growing to ripe to empty. The store
// holds its seed, kind, ripe flag and ripening time, while a per-plot scheduled check on the map
// compares that time with the clock. Tests store a plot before building the map when they want it
// restored, or call seedFruit on a running map when they want it sown. Harvests go through
// dispatch, which also runs the frames until the map acts.
class Farm : public testing_support::FarmFixture {
protected:
    // The map objects that show plot p.
    static std::vector<int> plantsOf(int plot) {
        // Plots count from 1, so entry 0 is an empty filler. Plots 1 and 2 are fields with three
        // plants, and plots 3 to 7 are single fruit plants.
        static const std::vector<int> plants[] = {{}, {36, 54, 55}, {61, 62, 63}, {5}, {53}, {43}, {52}, {56}};
        return plants[plot];
    }
    bool checking(int plot) const { return map->isScheduled(key("checkTimerToGrow%d", plot)); }
    bool ripeStored(int plot) { return store().getBoolForKey(key("isFarmGrow%d", plot)); }
    // The default of -1 keeps a time that was never stored apart from the 0 that ripening writes.
    double timeStored(int plot) { return store().getDoubleForKey(key("TimeOfFarm%d", plot), -1); }
    // Compares the persisted text, so a value that was set but not yet flushed does not pass.
    // Booleans read as "true" or "false", and a time of zero as "0".
    bool flushed(const std::string& k, const std::string& value) {
        return store().persistedValue(k).value_or("") == value;
    }
};

TEST_F(Farm, RestoreShowsEveryPlotAsStoredAndRipensThoseDue) {
    // Every ordered comparison with NaN is false, so a plain test of the time against the clock
    // would leave such a plot growing for ever.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int plot;
        bool seeded;
        int kind;
        bool ripe;
        double ripeAt;  // relative to now, or NaN
        const char* picture;  // nullptr: hidden
        bool ripensNow;
        const char* log;
    };
    // Times are offsets from kNow, so -kNow stores exactly 0, the time a ripened plot carries. An
    // offset of 0 is due at once, because a plot ripens at its second and not after it.
    const Case cases[] = {
        {"empty field hides its plants", 1, false, 1, false, 0, nullptr, false, nullptr},
        {"empty fruit plant, first shown as orange", 3, false, 4, false, 0, "orange_plant_1.png", false, nullptr},
        {"empty fruit plant, first shown as tomato", 7, false, 4, false, 0, "orange_plant_1.png", false, nullptr},
        {"growing cauliflower", 2, true, 1, false, 100, "cauliflower_1.png", false, nullptr},
        {"growing pumpkin", 1, true, 2, false, 100, "pumkin_1.png", false, nullptr},
        {"ripe cauliflower", 1, true, 1, true, -kNow, "cauliflower_3.png", true, nullptr},
        {"field of kind 0 grows pumpkins", 2, true, 0, true, -kNow, "pumkin_3.png", true, "stored seed kind 0"},
        {"field of a fruit kind grows pumpkins", 2, true, 3, false, 100, "pumkin_1.png", false, nullptr},
        {"growing orange", 3, true, 3, false, 100, "orange_plant_2.png", false, nullptr},
        {"ripe orange", 4, true, 3, true, -kNow, "orange_plant_3.png", true, nullptr},
        {"growing tomato", 5, true, 4, false, 100, "tomato_plant_2.png", false, nullptr},
        {"fruit plant of a field kind grows tomatoes", 6, true, 1, false, 100, "tomato_plant_2.png", false, nullptr},
        {"fruit plant of no kind grows tomatoes", 7, true, 12, false, 100, "tomato_plant_2.png", false, "stored seed kind 12"},
        {"due this very second", 5, true, 4, false, 0, "tomato_plant_3.png", true, nullptr},
        {"due while the app was closed", 2, true, 2, false, -3600, "pumkin_3.png", true, nullptr},
        {"a time that is no number counts as due", 3, true, 3, false, nan, "orange_plant_3.png", true,
         "ripening time is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store and a fresh map, so the fixture is torn down and set up
        // again inside the loop. The runner's own SetUp and TearDown pair up with the first and
        // last of these.
        TearDown();
        SetUp();
        storePlot(c.plot, c.seeded, c.kind, c.ripe, std::isnan(c.ripeAt) ? c.ripeAt : kNow + c.ripeAt);
        buildMap();
        for (int k : plantsOf(c.plot)) {
            EXPECT_EQ(object(k)->isVisible(), c.picture != nullptr) << k;
            if (c.picture) {
                EXPECT_EQ(object(k)->getFileName(), c.picture) << k;
            }
        }
        // Only a sown plot that is still growing keeps its check. An empty plot never gets one,
        // and ripening ends it.
        EXPECT_EQ(checking(c.plot), c.seeded && !c.ripensNow);
        EXPECT_EQ(ripeStored(c.plot), c.ripensNow || c.ripe);
        if (c.ripensNow) {
            // Ripening replaces the stored time: the plot due an hour ago goes in as kNow - 3600
            // and must come out as 0.
            EXPECT_TRUE(flushed(key("TimeOfFarm%d", c.plot), "0"));
        }
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
        // The other plots were left empty.
        for (int p = 1; p <= 7; ++p) {
            if (p != c.plot) {
                EXPECT_FALSE(checking(p)) << p;
            }
        }
    }
}

TEST_F(Farm, AGrowingPlotRipensOnTheFirstFrameAtItsSecond) {
    // A tomato sown at 12:00:00 as the farm popup sows it.
    WallClock::getInstance().setFixed(kNow + 12 * 3600);
    buildMap();
    storePlot(5, true, 4, false, kNow + 14 * 3600);
    map->seedFruit(4, 5);
    EXPECT_EQ(object(43)->getFileName(), "tomato_plant_2.png");
    EXPECT_TRUE(flushed("whichFriutInFarm5", "4"));
    EXPECT_TRUE(checking(5));

    WallClock::getInstance().setFixed(kNow + 14 * 3600 - 1);
    step(60);  // the last frame ran at 13:59:59 and 59/60
    EXPECT_FALSE(ripeStored(5));
    EXPECT_EQ(object(43)->getFileName(), "tomato_plant_2.png");
    // The 61st frame is the first to run at 14:00:00, and that one frame must store the ripe flag,
    // clear the time, change the picture and stop the check.
    step(1);
    EXPECT_TRUE(ripeStored(5));
    EXPECT_TRUE(flushed("isFarmGrow5", "true"));
    EXPECT_EQ(timeStored(5), 0.0);
    EXPECT_EQ(object(43)->getFileName(), "tomato_plant_3.png");
    EXPECT_FALSE(checking(5));
    // It squashes to (1, 0.8) and back, 0.2 s each, from the next frame on.
    step(13);
    // At 60 frames a second 0.2 s is 12 frames, and one more goes to starting the action. So 13
    // frames reach the squash and the next 12 the full height.
    EXPECT_NEAR(object(43)->getScaleY(), 0.8f, 1e-4);
    step(12);
    EXPECT_FLOAT_EQ(object(43)->getScaleY(), 1);
}

TEST_F(Farm, SowingAFieldShowsItsPlantsAndStartsItsCheck) {
    buildMap();
    for (int k : plantsOf(2)) EXPECT_FALSE(object(k)->isVisible());
    // The arguments are the seed kind and then the plot, both 2 here. No frame runs before the
    // time is stored below, so the first check already meets the day-ahead time.
    map->seedFruit(2, 2);
    for (int k : plantsOf(2)) {
        EXPECT_TRUE(object(k)->isVisible());
        EXPECT_EQ(object(k)->getFileName(), "pumkin_1.png");
    }
    // Sown in the store a day ahead: not ripe until then.
    storePlot(2, true, 2, false, kNow + 86400);
    step(5);
    EXPECT_FALSE(ripeStored(2));
    // The jump goes through the wall clock alone. The check compares times rather than counting
    // frames, so a single frame after it is enough to ripen the plot.
    WallClock::getInstance().advance(86400);
    step(1);
    EXPECT_TRUE(ripeStored(2));
    for (int k : plantsOf(2)) EXPECT_EQ(object(k)->getFileName(), "pumkin_3.png");
    // Each plant springs up from scale 0 in 0.2 s.
    EXPECT_FLOAT_EQ(object(61)->getScale(), 0);
    step(13);
    EXPECT_FLOAT_EQ(object(61)->getScale(), 1);
}

TEST_F(Farm, HarvestAddsThreeOfTheCropAndEmptiesThePlot) {
    struct Case {
        int plot;
        int tapped;
        int kind;
        int item;
        int health, food;
        const char* produce;
    };
    // A field is tapped through its own object, 14 or 15, which is not among its plants. A fruit
    // plot is tapped on the plant itself. Kind 0 on plot 6 falls back to the tomato that plot
    // shows, hence item 14.
    const Case cases[] = {
        {1, 14, 1, 59, 5, 30, "cauliflower_3.png"},
        {2, 15, 2, 60, 2, 20, "pumkin_3.png"},
        {4, 53, 3, 51, 2, 15, "orange.png"},
        {7, 56, 4, 14, 1, 10, "tomato.png"},
        {6, 52, 0, 14, 1, 10, "tomato.png"},  // no stored kind: what the plot shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.produce);
        TearDown();
        SetUp();
        storePlot(c.plot, true, c.kind, true, 0.0);
        buildMap();
        foodCounter[c.item] = 4;
        // The 99s show which columns a harvest writes: 1 and 2 take the crop's health and food,
        // while 3 and 4 must keep what they had. The count starts at 4, so three more make 7.
        for (int col = 1; col <= 4; ++col) foodValue[c.item][col] = 99;
        step(30);  // the ripe plants' own animation is over

        dispatch(c.tapped);
        EXPECT_EQ(farmShop(), nullptr) << "a ripe plot opens no popup";
        EXPECT_FALSE(ripeStored(c.plot));
        EXPECT_TRUE(flushed(key("isFarmGrow%d", c.plot), "false"));
        EXPECT_TRUE(flushed(key("isSeedsInFarmNo%d", c.plot), "false"));
        EXPECT_EQ(foodCounter[c.item], 7);
        EXPECT_EQ(foodValue[c.item][1], c.health);
        EXPECT_EQ(foodValue[c.item][2], c.food);
        EXPECT_EQ(foodValue[c.item][3], 99);
        EXPECT_EQ(foodValue[c.item][4], 99);
        // The food reaches the store with the next background save, not now.
        EXPECT_FALSE(store().persistedValue(key("foodCounter%d", c.item)).has_value());
        // The new count must not even be waiting in the store, or the next flush for some other
        // key would write it out early.
        EXPECT_FALSE(store().hasPending(key("foodCounter%d", c.item)));

        // Three pieces above the world fly to the status bar and go.
        std::vector<Sprite*> pieces;
        // Only the map's direct children are searched. A field's produce has the same picture as
        // its ripe plants, but those stand in the world layer and so are not counted as pieces.
        for (Node* n : map->getChildrenRef())
            if (auto* s = dynamic_cast<Sprite*>(n); s && s->getFileName() == c.produce) pieces.push_back(s);
        ASSERT_EQ(pieces.size(), 3u);
        for (Sprite* s : pieces) {
            EXPECT_EQ(s->getLocalZOrder(), 2000);
            EXPECT_EQ(s->getTag(), 0);
            EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0));
        }
        const std::vector<int> plants = plantsOf(c.plot);
        if (plants.size() == 3) {
            // Each starts where its plant stands on the screen.
            for (size_t i = 0; i < 3; ++i) {
                // Plant and piece have different parents, so both positions are converted to the
                // screen before they are compared.
                Vec2 plantAt = world->convertToWorldSpace(object(plants[i])->getPosition());
                Vec2 pieceAt = map->convertToWorldSpace(pieces[i]->getPosition());
                EXPECT_NEAR(plantAt.distance(pieceAt), 0, 0.01) << i;
            }
            // Actions step from the frame after the dispatch: 0.1 s is 7 frames on.
            step(6);
            // A field's plants vanish one after another. The first goes on frame 7 while the
            // second still stands, and the third is gone by frame 19, which is 0.3 s and the
            // starting frame.
            EXPECT_TRUE(object(plants[0])->isVisible());
            step(1);
            EXPECT_FALSE(object(plants[0])->isVisible());
            EXPECT_TRUE(object(plants[1])->isVisible());
            step(12);
            EXPECT_FALSE(object(plants[2])->isVisible());
        } else {
            // A fruit plant stays on the map when harvested and goes back to the empty plant's
            // picture, the orange one even where tomatoes grew.
            step(6);
            EXPECT_NE(object(plants[0])->getFileName(), "orange_plant_1.png");
            step(1);
            EXPECT_EQ(object(plants[0])->getFileName(), "orange_plant_1.png");
        }
        step(60);
        for (Node* n : map->getChildrenRef()) {
            if (auto* s = dynamic_cast<Sprite*>(n)) {
                EXPECT_NE(s->getFileName(), c.produce);
            }
        }
    }
}

TEST_F(Farm, TwoHarvestsInARowAddSixAndKeepTheValues) {
    buildMap();
    for (int round = 0; round < 2; ++round) {
        // In the second round kNow + 10 has already passed, so the plot is overdue as soon as it
        // is sown. It still ripens through the check on the next frame.
        storePlot(1, true, 1, false, kNow + 10);
        map->seedFruit(1, 1);
        WallClock::getInstance().advance(10);
        step(1);
        ASSERT_TRUE(ripeStored(1));
        dispatch(14);
        step(60);
    }
    EXPECT_EQ(foodCounter[59], 6);
    // Health and food are set to the crop's values at each harvest and not added up, so two
    // harvests leave 5 and 30, not 10 and 60.
    EXPECT_EQ(foodValue[59][1], 5);
    EXPECT_EQ(foodValue[59][2], 30);
}

TEST_F(Farm, HarvestEndsTheCheckOfAPlotStoredRipeWithTimeLeft) {
    // The ripe flag is set but the time is still ahead, so the restore keeps the check running.
    // Unless the harvest stops it, it would ripen the emptied plot once that time came.
    storePlot(3, true, 3, true, kNow + 1e6);
    buildMap();
    EXPECT_TRUE(checking(3));
    dispatch(5);
    EXPECT_FALSE(checking(3));
    WallClock::getInstance().advance(2e6);
    step(2);
    EXPECT_FALSE(ripeStored(3)) << "an emptied plot ripened again";
}

TEST_F(Farm, AFullFoodCountStaysFull) {
    storePlot(1, true, 1, true, 0.0);
    buildMap();
    // There is room for just one more, so adding three would overflow. The count must stop at
    // 2147483647 and not wrap round to a negative number.
    foodCounter[59] = std::numeric_limits<int32_t>::max() - 1;
    dispatch(14);
    EXPECT_EQ(foodCounter[59], std::numeric_limits<int32_t>::max());
}

TEST_F(Farm, MissingPlantObjectsAreLoggedAndSkipped) {
    storePlot(1, true, 1, true, 0.0);
    storePlot(3, true, 3, false, kNow + 5);
    buildMap(/*restore=*/false);
    loseObject(54);
    loseObject(5);
    // The map's own build has already restored the farm with all its objects, so the restore is
    // run again by hand now that two of them are gone.
    map->restoreFarm();
    EXPECT_TRUE(logged("farm plot 1: no plant object 54"));
    EXPECT_TRUE(logged("farm plot 3: no plant object 5"));
    EXPECT_EQ(object(36)->getFileName(), "cauliflower_3.png");
    map->seedFruit(3, 3);
    WallClock::getInstance().advance(5);
    step(1);
    // Plot 3 has lost its only plant object, yet its stored state still ripens and the harvests
    // below still pay out. Only the pictures are skipped.
    EXPECT_TRUE(ripeStored(3));
    dispatch(14);
    dispatch(5);
    step(60);
    EXPECT_EQ(foodCounter[59], 3);
    EXPECT_EQ(foodCounter[51], 3);
    // Numbers that are no plot are refused.
    map->growFruit(1, 8);
    map->seedFruit(1, 0);
    EXPECT_TRUE(logged("growFruit: no farm plot 8"));
    EXPECT_TRUE(logged("seedFruit: no farm plot 0"));
}

}  // namespace
