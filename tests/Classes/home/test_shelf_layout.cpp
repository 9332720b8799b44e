// The shelf row both rooms share: places, the window, both turns with their
// wrap values, and the gap a used-up item leaves, also on a turned row.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "home/ShelfLayout.h"

namespace {

// A row of n items in slots 1..n, by x; turns and gap closing as a room does them.
struct Row {
    explicit Row(int n) : last(n) {
        for (int s = 1; s <= n; ++s) x[s] = ShelfLayout::placeX(s);
    }
    int count() const { return int(x.size()); }
    void turn(bool right) {
        const int n = count();
        for (auto& [slot, at] : x) at = right ? ShelfLayout::turnedRight(at, n) : ShelfLayout::turnedLeft(at, n);
    }
    // Slot s used up: it leaves and the items to its right close up.
    void useUp(int s) {
        const float home = x.at(s);
        const int before = count();
        x.erase(s);
        for (int m : ShelfLayout::gapClosers(s, last, home, before, [&](int k) { return x.count(k) > 0; }))
            x[m] -= ShelfLayout::kPitch;
    }
    std::vector<int> seenLeftToRight() const {
        std::map<float, int> byX;
        for (auto& [slot, at] : x)
            if (ShelfLayout::isSeen(at)) byX[at] = slot;
        std::vector<int> out;
        for (auto& [at, slot] : byX) out.push_back(slot);
        return out;
    }
    int last;
    std::map<int, float> x;
};

TEST(ShelfLayout, PlacesWindowAndArrows) {
    EXPECT_FLOAT_EQ(ShelfLayout::placeX(1), 135);
    EXPECT_FLOAT_EQ(ShelfLayout::placeX(4), 495);
    EXPECT_FLOAT_EQ(ShelfLayout::placeX(5), 615);
    EXPECT_TRUE(ShelfLayout::isSeen(495));
    EXPECT_FALSE(ShelfLayout::isSeen(615));
    EXPECT_FALSE(ShelfLayout::isSeen(25));
    EXPECT_FALSE(ShelfLayout::isSeen(505));
    EXPECT_FALSE(ShelfLayout::showsArrows(4));
    EXPECT_TRUE(ShelfLayout::showsArrows(5));
}

TEST(ShelfLayout, TurnsWrapAtTheirEnds) {
    // Five items: the one beyond the window comes round from 615 to 135 on
    // the right arrow, and the first goes round to 120 n + 15 on the left.
    EXPECT_FLOAT_EQ(ShelfLayout::turnedRight(615, 5), 135);
    EXPECT_FLOAT_EQ(ShelfLayout::turnedRight(495, 5), 615);
    EXPECT_FLOAT_EQ(ShelfLayout::turnedLeft(135, 5), 615);
    EXPECT_FLOAT_EQ(ShelfLayout::turnedLeft(255, 5), 135);

    Row right(5);
    right.turn(true);
    EXPECT_EQ(right.seenLeftToRight(), (std::vector<int>{5, 1, 2, 3}));
    Row left(5);
    left.turn(false);
    EXPECT_EQ(left.seenLeftToRight(), (std::vector<int>{2, 3, 4, 5}));

    // Six turns of six items bring the row back.
    Row six(6);
    const auto start = six.x;
    for (int i = 0; i < 6; ++i) six.turn(false);
    for (auto& [slot, at] : start) EXPECT_FLOAT_EQ(six.x.at(slot), at) << "slot " << slot;
}

TEST(ShelfLayout, GapClosesFromTheRightAlsoOnATurnedRow) {
    struct Case {
        const char* name;
        int items;
        int leftTurns;
        int usedUp;
        std::vector<int> seenAfter;
        std::vector<float> xAfter;  // slots 1..items, -1 for the used-up one
    };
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
        for (int i = 0; i < c.leftTurns; ++i) row.turn(false);
        row.useUp(c.usedUp);
        EXPECT_EQ(row.seenLeftToRight(), c.seenAfter);
        for (int s = 1; s <= c.items; ++s) {
            if (c.xAfter[size_t(s - 1)] < 0) EXPECT_EQ(row.x.count(s), 0u);
            else EXPECT_FLOAT_EQ(row.x.at(s), c.xAfter[size_t(s - 1)]) << "slot " << s;
        }
    }
}

TEST(ShelfLayout, GapWalkStopsWhenTheCountIsReachedOrTheRowIsShort) {
    auto all = [](int) { return true; };
    // Its count checked before each move: at the last window place nothing moves.
    EXPECT_TRUE(ShelfLayout::gapClosers(4, 4, 495, 4, all).empty());
    // A count larger than the items right of the gap: one round, no more.
    auto onlyTwo = [](int s) { return s == 2 || s == 3; };
    EXPECT_EQ(ShelfLayout::gapClosers(1, 5, 135, 60, onlyTwo), (std::vector<int>{2, 3}));
    EXPECT_TRUE(ShelfLayout::gapClosers(1, 0, 135, 3, all).empty());
}

}  // namespace
