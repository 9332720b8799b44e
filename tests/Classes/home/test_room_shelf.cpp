// The shelf rules of the rooms' tables as pure functions: where items stand
// and show, how a turn wraps the row, and which items close a gap.
#include <gtest/gtest.h>

#include <vector>

#include "CaseName.h"
#include "GameFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"

#include "home/RoomShelf.h"

using namespace eng;
using Turn = RoomShelf::Turn;

namespace {

TEST(RoomShelf, ABuiltRowShowsItsFirstFourPlacesAndArrowsFromFiveItems) {
    const float xs[] = {135, 255, 375, 495, 615, 735};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(RoomShelf::placeX(k), xs[k]);
        EXPECT_EQ(RoomShelf::shown(xs[k]), k < 4) << k;
    }
    // The band is open at both ends.
    EXPECT_FALSE(RoomShelf::shown(25));
    EXPECT_FALSE(RoomShelf::shown(505));
    EXPECT_FALSE(RoomShelf::arrowsShown(4));
    EXPECT_TRUE(RoomShelf::arrowsShown(5));
}

struct TurnCase {
    const char* name;
    float x;
    int count;
    Turn turn;
    float after;
};

class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, MovesOnePlaceAndWrapsAtTheEnds) {
    const TurnCase& c = GetParam();
    EXPECT_FLOAT_EQ(RoomShelf::turned(c.x, c.count, c.turn), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    RoomShelf, Turning,
    ::testing::Values(TurnCase{"back moves left", 255, 6, Turn::Back, 135},
                      TurnCase{"back wraps the first to 120n + 15", 135, 6, Turn::Back, 735},
                      TurnCase{"back wraps below 145", 144, 5, Turn::Back, 615},
                      TurnCase{"next moves right", 615, 6, Turn::Next, 735},
                      TurnCase{"next wraps the last to 135", 735, 6, Turn::Next, 135},
                      TurnCase{"next wraps only above 120n + 5", 605, 5, Turn::Next, 725},
                      TurnCase{"next of five brings the fifth to the front", 615, 5, Turn::Next, 135}),
    testing_support::CaseName());

TEST(RoomShelf, AsManyTurnsAsItemsBringTheRowBack) {
    for (Turn turn : {Turn::Back, Turn::Next}) {
        std::vector<float> row;
        for (int k = 0; k < 6; ++k) row.push_back(RoomShelf::placeX(k));
        const std::vector<float> start = row;
        for (int press = 0; press < 6; ++press) {
            for (float& x : row) x = RoomShelf::turned(x, 6, turn);
            if (press == 0) {
                EXPECT_NE(row, start);
            }
        }
        EXPECT_EQ(row, start);
    }
}

struct GapCase {
    const char* name;
    std::vector<bool> occupied;  // slot 0 unused
    int emptied;
    int lastSlot;
    float homeX;
    int countBefore;
    std::vector<int> moved;
};

class GapClosing : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapClosing, MovesTheItemsThatStoodToTheRight) {
    const GapCase& c = GetParam();
    EXPECT_EQ(RoomShelf::closeGap(c.occupied, c.emptied, c.lastSlot, c.homeX, c.countBefore), c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    RoomShelf, GapClosing,
    ::testing::Values(
        GapCase{"straight row", {false, true, false, true, true, true, true}, 2, 6, 255, 6, {3, 4, 5, 6}},
        GapCase{"rightmost moves none", {false, true, true, true, false}, 4, 4, 495, 4, {}},
        // One back turn of six: slot 1 stands last (735), slot 3 second (255).
        GapCase{"turned row wraps past the last slot", {false, true, true, false, true, true, true}, 3, 6, 255, 6,
                {4, 5, 6, 1}},
        // Slot 2 ran out before: the walk skips it.
        GapCase{"skips slots emptied before", {false, false, false, true, true, true}, 1, 5, 135, 4, {3, 4, 5}},
        // The count says more than the shelf holds: one round, then it stops.
        GapCase{"a row that does not add up stops", {false, false, true, true}, 1, 3, 135, 9, {2, 3}}),
    testing_support::CaseName());

class ShelfPlacing : public testing_support::GameFixture {};

TEST_F(ShelfPlacing, TheBadgeFollowsHalfTheItemsWidthAndBothHideOutsideTheBand) {
    PictureSizes::getInstance().set("item.png", 90, 130);
    Sprite* item = Sprite::create("item.png");
    Sprite* badge = Sprite::create("badge.png");
    RoomShelf::place(item, badge, 495);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 540);
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    RoomShelf::place(item, badge, 615);
    EXPECT_FLOAT_EQ(item->getPositionX(), 615);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 660);
    EXPECT_FLOAT_EQ(item->getScale(), 0);
    EXPECT_FLOAT_EQ(badge->getScale(), 0);
}

}  // namespace
