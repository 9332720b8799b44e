#include "home/RoomShelf.h"

#include "engine/core/Node.h"

float RoomShelf::placeX(int k) { return kFirstX + kPitch * static_cast<float>(k); }

bool RoomShelf::shown(float x) { return x > kShownAbove && x < kShownBelow; }

bool RoomShelf::arrowsShown(int count) { return count >= kArrowsFrom; }

float RoomShelf::turned(float x, int count, Turn turn) {
    const float n = static_cast<float>(count);
    // Just short of the row's ends, so an item a hair off its place still wraps.
    if (turn == Turn::Back) return x < kFirstX + 10 ? placeX(count - 1) : x - kPitch;
    return x > kPitch * n + 5 ? kFirstX : x + kPitch;
}

std::vector<int> RoomShelf::closeGap(const std::vector<bool>& occupied, int emptied, int lastSlot, float homeX,
                                     int countBefore) {
    std::vector<int> moved;
    if (lastSlot < 1 || emptied < 1 || emptied > lastSlot) return moved;
    // The place of the eaten item in the row, 1 for the leftmost.
    const int place = static_cast<int>(homeX / kPitch);
    const int toMove = countBefore - place;
    int slot = emptied;
    // One round of the slots at most, so a row that does not add up stops.
    for (int seen = 0; seen < lastSlot; ++seen) {
        if (static_cast<int>(moved.size()) >= toMove) break;
        if (slot < static_cast<int>(occupied.size()) && occupied[static_cast<size_t>(slot)]) moved.push_back(slot);
        slot = slot == lastSlot ? 1 : slot + 1;
    }
    return moved;
}

void RoomShelf::place(eng::Node* item, eng::Node* badge, float x) {
    const float scale = shown(x) ? 1.0f : 0.0f;
    if (item) {
        item->setPositionX(x);
        item->setScale(scale);
    }
    if (!badge) return;
    const float halfWidth = item ? item->getContentSize().width / 2 : 0.0f;
    badge->setPositionX(x + halfWidth);
    badge->setScale(scale);
}
