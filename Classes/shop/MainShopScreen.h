#pragma once
// The shop frame that hosts one shop page at a time over a room, the town
// map or the status panel. For now: the page slot and the close that brings
// the screen below up to date; the pages themselves are empty layers.
#include <cstdint>

#include "engine/core/Layer.h"

namespace eng { class Ref; }

class MainShopScreen : public eng::Layer {
public:
    CREATE_FUNC(MainShopScreen);
    bool init() override;

    // 1 coins, 2 potions, 3 food, 4 wardrobe; slides the page in from the left.
    void addSubShop(int page);
    // Home button (tag 0) and the shop tab (tag 5) close the frame.
    void buttonAction(eng::Ref* sender);

    // The first page opened by a room (0 while none, stays 0 on the town
    // map); the status panel presets −1 so that nothing is recorded.
    int32_t cameFrom = 0;
};
