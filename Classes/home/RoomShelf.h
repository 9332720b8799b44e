#pragma once
// The row of a room's table shelf (the bathroom's potions, the kitchen's
// foods): one item per slot, 120 points apart from x 135, four seen at a
// time, turned one place by the two arrows, closed up when an item runs out.
// The rules are pure functions of the x positions; place() puts an item and
// its count badge where they say.
#include <vector>

namespace eng { class Node; }

class RoomShelf {
public:
    static constexpr float kFirstX = 135.0f;
    static constexpr float kPitch = 120.0f;
    // Only items strictly inside this band are shown (x 135, 255, 375, 495).
    static constexpr float kShownAbove = 25.0f;
    static constexpr float kShownBelow = 505.0f;
    // The arrows appear from this many items on.
    static constexpr int kArrowsFrom = 5;

    // The arrow items' tags.
    enum class Turn { Back = 0, Next = 1 };

    RoomShelf() = delete;

    // x of the k-th place from the left, k from 0.
    static float placeX(int k);
    static bool shown(float x);
    static bool arrowsShown(int count);
    // Where an item at x stands after one turn of a row of `count` items: the
    // one leaving on one side comes back on the other.
    static float turned(float x, int count, Turn turn);
    // The slots that move one place left when the item of `emptied` has run
    // out: `occupied[s]` tells whether slot s (1..lastSlot) still holds an
    // item, `homeX` is where the eaten item stood, `countBefore` the items
    // before it went. The walk goes on from the emptied slot, wrapping to slot
    // 1 after lastSlot, until the items that stood to its right have moved.
    static std::vector<int> closeGap(const std::vector<bool>& occupied, int emptied, int lastSlot, float homeX,
                                     int countBefore);

    // The item at x with its badge half its width to the right, both shown
    // only inside the band. Either may be null.
    static void place(eng::Node* item, eng::Node* badge, float x);
};
