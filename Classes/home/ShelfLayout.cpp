#include "home/ShelfLayout.h"

namespace {
constexpr float kWindowLeft = 25.0f;
constexpr float kWindowRight = 505.0f;
constexpr float kRightWrapSlack = 5.0f;   // beyond 120 n + 5: past the last place
constexpr float kLeftWrapBelow = 145.0f;  // on the first place
constexpr float kLeftWrapSlack = 15.0f;   // the last place is 120 n + 15
}  // namespace

float ShelfLayout::placeX(int place) { return kFirstX + kPitch * float(place - 1); }

bool ShelfLayout::isSeen(float x) { return x > kWindowLeft && x < kWindowRight; }

float ShelfLayout::turnedRight(float x, int count) {
    return x > kPitch * float(count) + kRightWrapSlack ? kFirstX : x + kPitch;
}

float ShelfLayout::turnedLeft(float x, int count) {
    return x < kLeftWrapBelow ? kPitch * float(count) + kLeftWrapSlack : x - kPitch;
}

int ShelfLayout::windowPlace(float homeX) { return int(homeX / kPitch); }

std::vector<int> ShelfLayout::gapClosers(int emptiedSlot, int lastSlot, float homeX, int countBefore,
                                         const std::function<bool(int)>& occupied) {
    std::vector<int> moved;
    if (lastSlot < 1) return moved;
    const int place = windowPlace(homeX);
    int slot = emptiedSlot;
    // One round at most: the walk stops short when fewer items stand right of
    // the gap than the count says.
    for (int visited = 1; visited < lastSlot && place + int(moved.size()) < countBefore; ++visited) {
        slot = slot >= lastSlot ? 1 : slot + 1;
        if (occupied(slot)) moved.push_back(slot);
    }
    return moved;
}
