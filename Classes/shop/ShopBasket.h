#pragma once
// The basket at the foot of the food and potion shelves: its back and front
// slide in from the right once the page has arrived, and every purchase drops
// a copy of the bought picture between them.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class ShopBasket {
public:
    // Back at z 10, front at z 15; both hidden off the right edge until they
    // slide in.
    static ShopBasket addTo(eng::Node* shelf);

    // A copy of the picture, anchored at its bottom centre, leaves `from` (in
    // the shelf's space) and lands in the basket at a random spot.
    static eng::Sprite* drop(eng::Node* shelf, const std::string& picture, const eng::Vec2& from, int tag, int z);

    eng::Sprite* back = nullptr;
    eng::Sprite* front = nullptr;
};
