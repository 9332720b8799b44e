#pragma once
// Where the items of a room's shelf row stand: the kitchen's food shelf and
// the bathroom's potion shelf lay out, turn and close up their rows alike.
// Places are x values in the table's own space: place k (from 1) at
// 135 + 120 (k - 1), four of them seen at a time. Pure functions; the rooms
// move their sprites by the answers.
#include <functional>
#include <vector>

class ShelfLayout {
public:
    ShelfLayout() = delete;

    static constexpr float kPitch = 120.0f;
    static constexpr float kFirstX = 135.0f;
    // Arrows from this many items on: four fit in the window.
    static constexpr int kArrowsFrom = 5;

    // The x of place k (1, 2, ..).
    static float placeX(int place);
    // Inside the window: 25 < x < 505.
    static bool isSeen(float x);
    static bool showsArrows(int count) { return count >= kArrowsFrom; }

    // The right arrow: the item beyond the last place (x > 120 n + 5) comes
    // round to the first, the others step right.
    static float turnedRight(float x, int count);
    // The left arrow: the item on the first place (x < 145) goes round to
    // the last (120 n + 15), the others step left.
    static float turnedLeft(float x, int count);

    // The window place (1..4) of an item whose home x is homeX.
    static int windowPlace(float homeX);

    // An item was used up: the slots that move one place left to close its
    // gap, in order. The walk starts after the emptied slot and goes round
    // the slots 1..lastSlot, takes only occupied ones, and checks before each
    // move that fewer than countBefore - place have moved; it never passes
    // the emptied slot again.
    static std::vector<int> gapClosers(int emptiedSlot, int lastSlot, float homeX, int countBefore,
                                       const std::function<bool(int slot)>& occupied);
};
