// The kitchen's half of baking: the upper drawer and its ingredients, the
// corner opening once all four lie on the table, the dough put in the oven
// and baked for 3.3 s, the oven door, and the bread at the cat's mouth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitchenFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ProgressTimer.h"

#include "home/BackingView.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

// Drives the kitchen with simulated taps and drags, then reads back tags, draw orders, scales,
// positions and played effects. The helpers build on one another and on order: raise the table,
// put the dough on the plate, then drag it into the open oven. The dough's tag tells where it is
// (10 on the plate, 30 in the oven) and the door's tag whether it is shut (10) or open (20). All
// the spots below are in the room's own space, and the room is scaled, so they must be converted
// before they are used as touches.
const Vec2 kUpperDrawer(605.17f, 655.874f);
const Vec2 kPlate(548.161f, 134.987f);
const Vec2 kOvenPlace(256.636f, 276.753f);
const Vec2 kOvenDoor(258.378f, 307.714f);
const Vec2 kMouth(525, 230);
const Vec2 kOnTheTable(512, 120);

class KitchenBaking : public KitchenFixture {
protected:
    // The drawer is a toggle, so this raises the table only when it is down; a second call would
    // lower it.
    void raise() {
        tapRoom(kUpperDrawer);
        settle();
    }
    // Drags ingredient k from where it stands to p (room space).
    void carry(int k, const Vec2& p) {
        // The start is already a world position, while p still has to be converted from room
        // space.
        drag(testing_support::worldCentre(room->ingredientsA[k]), world(p));
    }
    // The dough ready on the plate and the oven open, as the corner leaves them.
    void doughReady() {
        raise();
        // Called directly, this stands for a finished corner, so the baking tests need not carry
        // the ingredients first.
        room->changeTable(2);
    }
    // Into the open oven, and until the baked picture has settled.
    void bakeAndWait() {
        dragRoom(kPlate, kOvenPlace + Vec2(0, 10));
        // The bake takes 3.3 s, or 198 frames at 60 a second, which leaves 22 frames for the baked
        // picture to settle.
        step(220);
    }
    // File names with spaces too.
    bool played(const std::string& file) const {
        // The text up to " loop" closes the file name, so one name cannot match another that
        // merely begins with it.
        const std::string line = "effect play " + file + " loop";
        for (const std::string& s : sounds())
            if (s.rfind(line, 0) == 0) return true;
        return false;
    }
};

TEST_F(KitchenBaking, TheUpperDrawerRaisesTheBakingTableWithItsIngredientsAndPutsThemAway) {
    enter();
    raise();
    EXPECT_EQ(room->bakingTable->getPosition(), Vec2(512, 78.5f));
    EXPECT_TRUE(room->upperDrawerOpen->isVisible());
    EXPECT_FALSE(room->upperDrawerClosed->isVisible());
    EXPECT_TRUE(room->isTableUp);
    EXPECT_EQ(catNode()->getTag(), 0);
    EXPECT_TRUE(played("kitchen_cupboard_open.mp3"));
    EXPECT_TRUE(played("wooden_table_come (1).mp3"));
    // The first two entries are equal because two of the pieces share one place on the shelf; the
    // flour is the third.
    const Vec2 shelf[] = {{631.359f, 633.41f}, {631.359f, 633.41f}, {517.224f, 639.369f}, {571.903f, 638.462f},
                          {699.091f, 637.765f}};
    for (int k = 0; k < KitchenRoom::kIngredients; ++k) {
        EXPECT_EQ(room->ingredientsA[k]->getPosition(), shelf[k]);
        EXPECT_FLOAT_EQ(room->ingredientsA[k]->getScale(), 0.25f);
    }
    // At 20 the trash lies below the raised table, which is drawn at 52.
    for (Sprite* piece : room->trash) EXPECT_EQ(piece->getLocalZOrder(), 20);

    // The same spot works both ways. Lowering moves the table down by 400, from 78.5 to -321.5.
    tapRoom(kUpperDrawer);
    settle();
    EXPECT_EQ(room->bakingTable->getPosition(), Vec2(512, -321.5f));
    EXPECT_FALSE(room->isTableUp);
    EXPECT_EQ(catNode()->getTag(), 1);
    EXPECT_TRUE(played("kitchen_cupboard_shut.mp3"));
    for (Sprite* item : room->ingredientsA) {
        EXPECT_EQ(item->getScale(), 0);
        // Put away means both scale 0 and a place far off the screen, so no later touch can find
        // an ingredient there.
        EXPECT_EQ(item->getPosition(), Vec2(100000, 100000));
    }
}

TEST_F(KitchenBaking, IngredientsFloatBackOffTheTableAndTheFourOnItOpenTheCorner) {
    enter();
    raise();
    carry(KitchenRoom::kFlour, Vec2(850, 450));
    // The flour is back in place after 30 frames, but its size and draw order are checked only
    // after 61 more.
    step(30);
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kFlour]->getPosition(), Vec2(517.224f, 639.369f));
    step(61);
    EXPECT_FLOAT_EQ(room->ingredientsA[KitchenRoom::kFlour]->getScale(), 0.25f);
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kFlour]->getLocalZOrder(), 5);

    // The bowl's front carries its back along.
    touchDown(testing_support::worldCentre(room->ingredientsA[KitchenRoom::kBowlFront]).x,
              testing_support::worldCentre(room->ingredientsA[KitchenRoom::kBowlFront]).y);
    // The bowl is moved touch by touch instead of with carry, because its back half has to be
    // checked in mid-drag.
    step(1);
    touchMove(world(Vec2(400, 300)).x, world(Vec2(400, 300)).y);
    step(1);
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kBowlBack]->getPosition(), Vec2(400, 300));
    // A carried piece is drawn at 53, just above the table's 52.
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kBowlBack]->getLocalZOrder(), 53);
    touchMove(world(kOnTheTable).x, world(kOnTheTable).y);
    step(1);
    touchUp(world(kOnTheTable).x, world(kOnTheTable).y);
    step(40);
    // On the table the bowl snaps to its own place, not to the point where the finger let go.
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kBowlBack]->getPosition(), Vec2(319.926f, 147.691f));
    EXPECT_EQ(room->ingredientsA[KitchenRoom::kBowlFront]->getPosition(), Vec2(319.926f, 147.691f));

    // Five sprites make four things to carry, since the bowl's halves count as one. With the bowl
    // down, flour and water make three, so the corner must still be closed after each.
    for (int k : {KitchenRoom::kFlour, KitchenRoom::kWater}) {
        carry(k, kOnTheTable);
        step(40);
        EXPECT_EQ(room->getChildByTag(5000), nullptr);
    }
    carry(KitchenRoom::kBlender, kOnTheTable);
    // The corner is found by its tag, 5000, which is also its draw order. No frames are stepped
    // first: it must be there as soon as the blender is let go.
    auto* corner = dynamic_cast<BackingView*>(room->getChildByTag(5000));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getLocalZOrder(), 5000);
    EXPECT_TRUE(PlayExpressionSound);
    // The corner fades in, so it starts below full opacity and reaches 255 within the next 60
    // frames.
    EXPECT_LT(corner->getOpacity(), 255);
    step(60);
    EXPECT_EQ(corner->getOpacity(), 255);
}

TEST_F(KitchenBaking, TheDoughBakesIntoBreadInThreePointThreeSeconds) {
    enter();
    doughReady();
    EXPECT_EQ(room->dough->getTag(), 10);
    EXPECT_EQ(room->dough->getLocalZOrder(), 55);
    EXPECT_EQ(room->breadPlate->getScale(), 1);
    EXPECT_TRUE(room->ovenOpen->isVisible());
    EXPECT_EQ(room->ovenDoor->getTag(), 20);
    EXPECT_EQ(room->bakingTable->getPosition(), Vec2(512, 78.5f));
    EXPECT_EQ(catNode()->getTag(), 0);

    dragRoom(kPlate, kOvenPlace + Vec2(0, 10));
    EXPECT_EQ(room->dough->getTag(), 30);
    // In the oven the dough drops to 49, one below the door's 50, so the shut door covers it.
    EXPECT_EQ(room->dough->getLocalZOrder(), 49);
    EXPECT_EQ(room->breadPlate->getScale(), 0);
    // The bake began in the frame of the let-go; 3.3 s are 198 frames.
    step(197);
    EXPECT_EQ(room->dough->getFileName(), "kit_bk_bread.png");
    EXPECT_LT(room->ovenGauge->getPercentage(), 100);
    // This single frame completes the 198th, so the picture, the gauge and the door must all
    // change together here.
    step(1);
    EXPECT_EQ(room->dough->getFileName(), "kit_bk_bread_baked.png");
    EXPECT_EQ(room->ovenGauge->getPercentage(), 100);
    EXPECT_TRUE(room->ovenDoor->isVisible());
    EXPECT_EQ(room->ovenDoor->getTag(), 10);
    EXPECT_EQ(room->dough->getPosition(), kOvenPlace);
    EXPECT_FLOAT_EQ(room->dough->getScale(), 0.7f);
    // Its box meets the door's: a touch ending elsewhere leaves the bread in the oven.
    tapRoom(Vec2(720, 250));
    EXPECT_EQ(room->dough->getTag(), 30);
    step(130);

    // The hum: four microwave stretches and the sparkle, none of them looping.
    int hums = 0;
    for (const std::string& s : sounds()) {
        if (s.rfind("effect play kitchen_microwave.mp3", 0) == 0) {
            ++hums;
            EXPECT_NE(s.find("loop=0"), std::string::npos) << s;
        }
    }
    EXPECT_EQ(hums, 4);
    EXPECT_TRUE(played("particle.mp3"));
}

TEST_F(KitchenBaking, TheOvenDoorSoundsAreSwappedAndTheSteamComesOnce) {
    enter();
    doughReady();
    bakeAndWait();
    // Taps the door once and returns only the effects that tap caused, so earlier bake sounds
    // cannot satisfy a check.
    auto door = [&] {
        const size_t before = effectsPlayed().size();
        tapRoom(kOvenDoor);
        EXPECT_EQ(room->lastRoute(), "ovenDoor");
        return effectsSince(before);
    };
    auto opened = door();
    // The door was shut by the bake, so this first tap opens it: a hidden door is an open one.
    EXPECT_EQ(opened.front(), "kitchen_owen_close.mp3");
    EXPECT_NE(std::find(opened.begin(), opened.end(), "cook_pan_bell.mp3"), opened.end());
    EXPECT_FALSE(room->ovenDoor->isVisible());
    EXPECT_EQ(door().front(), "kitchen_owen_open.mp3");
    EXPECT_TRUE(room->ovenDoor->isVisible());
    // The third tap opens the door again, and this time the bell must be missing.
    opened = door();
    EXPECT_EQ(std::find(opened.begin(), opened.end(), "cook_pan_bell.mp3"), opened.end());
}

// One row of needs and stored hint with the expected outcome. Angry and eaten are separate because
// a sleeping cat does neither.
struct BreadCase {
    const char* name;
    int needs[4];
    int hint;
    bool asleep;
    bool eaten;
    bool angry;
};
// GoogleTest calls this to print a row by its name instead of dumping its bytes.
void PrintTo(const BreadCase& c, std::ostream* os) { *os << c.name; }

// The build picks the hint from low needs, so those rows start from hint 0 and lower one need to
// 10. The hospital hint, 5, is stored directly because calm needs do not replace it.
const BreadCase kBreadCases[] = {
    {"NoHintEats", {50, 50, 50, 50}, 0, false, true, false},
    {"FoodHintEats", {50, 10, 50, 50}, 0, false, true, false},
    {"GameHintRefuses", {50, 50, 10, 50}, 0, false, false, true},
    {"ToiletHintRefuses", {10, 50, 50, 50}, 0, false, false, true},
    {"HospitalHintRefuses", {50, 50, 50, 50}, 5, false, false, true},
    {"ASleepingCatLeavesItInTheOven", {50, 50, 50, 50}, 0, true, false, false},
};

class KitchenBread : public KitchenBaking, public ::testing::WithParamInterface<BreadCase> {};

TEST_P(KitchenBread, BreadAtTheMouthIsEatenOrGoesBackInTheOven) {
    const BreadCase& c = GetParam();
    // Needs, hint and sleep must be set before enter, because the build reads them.
    setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
    popUpNumber = c.hint;
    setSleeping(c.asleep);
    enter();
    doughReady();
    bakeAndWait();
    tapRoom(kOvenDoor);  // open
    const int food = need(2);
    const size_t before = effectsPlayed().size();
    // Taken out on the touch, carried to the mouth.
    dragRoom(kOvenPlace, kMouth);
    step(80);
    const auto since = effectsSince(before);
    EXPECT_EQ(std::find(since.begin(), since.end(), "angry2.mp3") != since.end(), c.angry);
    // A meal adds 3 to the food need, capped at 100: 50 becomes 53, while 99 would stop at 100.
    EXPECT_EQ(need(2), c.eaten ? std::min(100, food + 3) : food);
    if (c.eaten) {
        // Eaten bread leaves the dough tagged as on the plate but at scale 0, with the gauge back
        // at zero.
        EXPECT_EQ(room->dough->getTag(), 10);
        EXPECT_EQ(room->dough->getScale(), 0);
        EXPECT_EQ(room->ovenGauge->getPercentage(), 0);
    } else {
        EXPECT_EQ(room->dough->getTag(), 30);
        EXPECT_EQ(room->dough->getPosition(), kOvenPlace);
        EXPECT_FLOAT_EQ(room->dough->getScale(), 0.7f);
        EXPECT_EQ(room->dough->getLocalZOrder(), 49);
        // Refused or untouched bread ends in the oven with the door shut again.
        EXPECT_TRUE(room->ovenDoor->isVisible());
    }
}

// The row names become parts of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Kitchen, KitchenBread, ::testing::ValuesIn(kBreadCases),
                         [](const ::testing::TestParamInfo<BreadCase>& info) { return info.param.name; });

TEST_F(KitchenBaking, LoweringTheTableTakesPlateAndDoughAlong) {
    enter();
    doughReady();
    tapRoom(kUpperDrawer);
    EXPECT_EQ(room->breadPlate->getScale(), 0);
    EXPECT_EQ(room->dough->getScale(), 0);
    EXPECT_TRUE(room->upperDrawerClosed->isVisible());
    // A second corner's dough is raw again, even after a bake.
    raise();
    // The dough is put out again here because lowering the table hid it. The next call, after the
    // bake, is the one that must bring back the raw picture.
    room->changeTable(2);
    bakeAndWait();
    room->changeTable(2);
    EXPECT_EQ(room->dough->getFileName(), "kit_bk_bread.png");
}

}  // namespace
