#pragma once
// The shop frame: backdrop, live balance, home button and five tabs around
// one sub-shop at a time, which slides in from the left. Its close brings the
// screen below up to date (shelf, the cat's look), restores the home music
// and leaves.
#include <cstdint>

#include "shop/ShopChrome.h"
#include "shop/ShopLayer.h"

namespace eng {
class MenuItemImage;
class Ref;
}  // namespace eng

class MainShopScreen : public ShopLayer {
public:
    // Sub-shop numbers: addSubShop's argument and the tags of the tabs.
    static constexpr int kCoinShop = 1;
    static constexpr int kPotionShop = 2;
    static constexpr int kFoodShop = 3;
    static constexpr int kWardrobe = 4;
    // The last tab leaves the frame like the home button (tag 0).
    static constexpr int kCloseTab = 5;

    CREATE_FUNC(MainShopScreen);
    bool init() override;
    void update(float dt) override;

    // Shows sub-shop 1..4 in place of the one on show; any other number only
    // removes it (0 does nothing at all).
    void addSubShop(int number);
    // Home button (tag 0), tabs 1..4, and tab 5, which closes.
    void buttonAction(eng::Ref* sender);

    // The coin label shows the stored balance.
    void showBalance() const { _chrome.showBalance(); }

    const ShopChrome& chrome() const { return _chrome; }
    eng::MenuItemImage* getTab(int tag) const { return tag >= 1 && tag <= kCloseTab ? _tabs[tag] : nullptr; }
    // The sub-shop on show (the child with the popup tag), or null.
    eng::Node* getSubShop() const;

    // Who opened the frame, which decides what its close refreshes: 0 the
    // town map (or nothing recorded yet), −1 the status panel, 1..4 the first
    // sub-shop a room or the farm popup opened.
    int32_t cameFrom = 0;

private:
    void close();
    void refreshScreenBelow();

    ShopChrome _chrome;
    eng::MenuItemImage* _tabs[kCloseTab + 1] = {};
};
