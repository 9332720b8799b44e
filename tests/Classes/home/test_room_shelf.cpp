// The shelf rules of the rooms' tables as pure functions: where items stand
// and show, how a turn wraps the row, and which items close a gap, also on a
// whole row turned and closed up as a room does it.
#include <gtest/gtest.h>

#include <map>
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
    // Places count from 0 and lie 120 apart: place k is at 135 + 120k, so place 3 is at 495, the
    // last one inside the band.
    const float xs[] = {135, 255, 375, 495, 615, 735};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(RoomShelf::placeX(k), xs[k]);
        EXPECT_EQ(RoomShelf::shown(xs[k]), k < 4) << k;
    }
    // The band is open at both ends.
    EXPECT_FALSE(RoomShelf::shown(25));
    // Only 10 beyond the fourth place at 495, and the limit itself already counts as outside.
    EXPECT_FALSE(RoomShelf::shown(505));
    EXPECT_FALSE(RoomShelf::arrowsShown(4));
    EXPECT_TRUE(RoomShelf::arrowsShown(5));
}

// One item's x before and after a single turn. The count matters because the right end of the row,
// where wrapping happens, moves with it.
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

// For n items the last place is 120n + 15. Back sends an x below 145 there; Next sends an x above
// 120n + 5 to 135. Both limits lie 10 inside the end places. With n = 5 the Next limit is 605:
// exactly 605 still moves on to 725, while 615 wraps to 135.
INSTANTIATE_TEST_SUITE_P(
    RoomShelf, Turning,
    ::testing::Values(TurnCase{"back moves left", 255, 6, Turn::Back, 135},
                      TurnCase{"back wraps the first to 120n + 15", 135, 6, Turn::Back, 735},
                      TurnCase{"back wraps below 145", 144, 5, Turn::Back, 615},
                      TurnCase{"back of five sends the first to 615", 135, 5, Turn::Back, 615},
                      TurnCase{"next moves right", 615, 6, Turn::Next, 735},
                      TurnCase{"next wraps the last to 135", 735, 6, Turn::Next, 135},
                      TurnCase{"next wraps only above 120n + 5", 605, 5, Turn::Next, 725},
                      TurnCase{"next of five takes the fourth out of view", 495, 5, Turn::Next, 615},
                      TurnCase{"next of five brings the fifth to the front", 615, 5, Turn::Next, 135}),
    testing_support::CaseName());

TEST(RoomShelf, AsManyTurnsAsItemsBringTheRowBack) {
    for (Turn turn : {Turn::Back, Turn::Next}) {
        std::vector<float> row;
        for (int k = 0; k < 6; ++k) row.push_back(RoomShelf::placeX(k));
        const std::vector<float> start = row;
        // Six presses for six items: each item passes through all the places once and ends where
        // it began.
        for (int press = 0; press < 6; ++press) {
            for (float& x : row) x = RoomShelf::turned(x, 6, turn);
            // Without this check a turn that moved nothing would pass the test.
            if (press == 0) {
                EXPECT_NE(row, start);
            }
        }
        // Exact comparison of floats works because the positions are whole numbers, which a float
        // holds exactly at this size.
        EXPECT_EQ(row, start);
    }
}

// The state just after an item is used up: its slot is already false in occupied, but countBefore
// still includes it. homeX is where it stood, and moved lists the slots in the order the walk from
// the emptied slot meets them.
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

// The number to move follows from the place of the gap: homeX 255 is the second place, so of six
// items four stood to its right. The walk goes up from the emptied slot and from the last slot
// back to 1. Emptied slot 3 in the turned row therefore gives 4, 5, 6, 1. No slot may come twice,
// or its item would be shifted two places.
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
        GapCase{"a row that does not add up stops", {false, false, true, true}, 1, 3, 135, 9, {2, 3}},
        GapCase{"a count far beyond the row stops too", {false, false, true, true, false, false}, 1, 5, 135, 60,
                {2, 3}},
        GapCase{"an empty shelf moves none", {false, true}, 1, 0, 135, 3, {}}),
    testing_support::CaseName());

// A row of n items in slots 1..n, by x; turns and gap closing as a room does them.
struct Row {
    // Slots count from 1 but places from 0, hence s - 1.
    explicit Row(int n) : last(n) {
        for (int s = 1; s <= n; ++s) x[s] = RoomShelf::placeX(s - 1);
    }
    int count() const { return int(x.size()); }
    void turn(Turn turn) {
        const int n = count();
        for (auto& [slot, at] : x) at = RoomShelf::turned(at, n, turn);
    }
    // Slot s used up: it leaves and the items to its right close up.
    void useUp(int s) {
        // Position and count are read before the erase, since closeGap needs the row as it was
        // with the item. An s that is no longer in the row makes at() throw.
        const float home = x.at(s);
        const int before = count();
        x.erase(s);
        // One longer than the last slot number, so that a slot indexes its own entry; entry 0
        // stays false.
        std::vector<bool> occupied(size_t(last) + 1, false);
        for (auto& [slot, at] : x) occupied[size_t(slot)] = true;
        // The subscript would create an item for a slot not in the row, so this relies on closeGap
        // naming occupied slots only.
        for (int m : RoomShelf::closeGap(occupied, s, last, home, before)) x[m] -= RoomShelf::kPitch;
    }
    std::vector<int> seenLeftToRight() const {
        // Keyed by x, the map sorts the items from left to right. Two items at the same x would
        // leave one entry, so an overlap shows up as a missing slot.
        std::map<float, int> byX;
        for (auto& [slot, at] : x)
            if (RoomShelf::shown(at)) byX[at] = slot;
        std::vector<int> out;
        for (auto& [at, slot] : byX) out.push_back(slot);
        return out;
    }
    // The highest slot number of the full row. It stays the same as items are used up, while
    // count() shrinks.
    int last;
    // Slot number to x; a used-up slot has no entry.
    std::map<int, float> x;
};

TEST(RoomShelf, OneTurnOfFiveShowsTheRowShiftedRound) {
    Row next(5);
    next.turn(Turn::Next);
    // Slot 5 wraps from 615 to 135 and slots 1 to 3 move up one place; slot 4 goes to 615, out of
    // view.
    EXPECT_EQ(next.seenLeftToRight(), (std::vector<int>{5, 1, 2, 3}));
    Row back(5);
    back.turn(Turn::Back);
    EXPECT_EQ(back.seenLeftToRight(), (std::vector<int>{2, 3, 4, 5}));
}

TEST(RoomShelf, AGapClosesFromTheRightAlsoOnATurnedRow) {
    struct Case {
        const char* name;
        int items;
        int backTurns;
        int usedUp;
        std::vector<int> seenAfter;
        std::vector<float> xAfter;  // slots 1..items, -1 for the used-up one
    };
    // In the last case two back turns put slots 3, 4, 5, 6, 1, 2 at 135 to 735. Using up slot 3 at
    // the front pulls the other five left by 120, so slot 1 goes from 615 to 495 and comes into
    // view.
    const Case cases[] = {
        {"middle of a straight row", 5, 0, 2, {1, 3, 4, 5}, {135, -1, 255, 375, 495}},
        {"last seen place moves nobody", 4, 0, 4, {1, 2, 3}, {135, 255, 375, -1}},
        // Turned once: slot 1 waits at 615; using up slot 3 (at 255) pulls 4, 5 and then 1.
        {"turned row wraps round", 5, 1, 3, {2, 4, 5, 1}, {495, 135, -1, 255, 375}},
        {"first place of a turned row", 6, 2, 3, {4, 5, 6, 1}, {495, 615, -1, 135, 255, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row(c.items);
        // The turns come first because they decide which items stand to the right of the one used
        // up.
        for (int i = 0; i < c.backTurns; ++i) row.turn(Turn::Back);
        row.useUp(c.usedUp);
        EXPECT_EQ(row.seenLeftToRight(), c.seenAfter);
        for (int s = 1; s <= c.items; ++s) {
            // No place is negative, so -1 can mark the used-up slot, which must be gone from the
            // map and not merely moved.
            if (c.xAfter[size_t(s - 1)] < 0) EXPECT_EQ(row.x.count(s), 0u);
            else EXPECT_FLOAT_EQ(row.x.at(s), c.xAfter[size_t(s - 1)]) << "slot " << s;
        }
    }
}

class ShelfPlacing : public testing_support::GameFixture {};

TEST_F(ShelfPlacing, TheBadgeFollowsHalfTheItemsWidthAndBothHideOutsideTheBand) {
    // Only the width of 90 counts here: the badge goes 45 to the right of the item, 495 + 45 =
    // 540.
    PictureSizes::getInstance().set("item.png", 90, 130);
    Sprite* item = Sprite::create("item.png");
    Sprite* badge = Sprite::create("badge.png");
    RoomShelf::place(item, badge, 495);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 540);
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    RoomShelf::place(item, badge, 615);
    EXPECT_FLOAT_EQ(item->getPositionX(), 615);
    // Still 45 away although the item is now hidden: the offset comes from the unscaled width, as
    // a width at scale 0 would give 615.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 660);
    // Hiding is done by scale 0, and the new x is set all the same.
    EXPECT_FLOAT_EQ(item->getScale(), 0);
    EXPECT_FLOAT_EQ(badge->getScale(), 0);
}

}  // namespace
