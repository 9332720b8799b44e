#pragma once
// What the shop frame, the stand-alone coin shop and the phone shop all show
// around their content: the backdrop, the top bar, the coin box with the live
// balance, and the home button in a menu that can take more buttons.
#include <string>

#include "engine/ui/MenuItem.h"

namespace eng {
class Label;
class Layer;
class Menu;
class Sprite;
}  // namespace eng

// Every text of the shops.
inline constexpr const char* kShopFont = "Amaranth-Regular.otf";

struct ShopChrome {
    eng::Sprite* background = nullptr;
    eng::Sprite* topBar = nullptr;
    eng::Sprite* coinBox = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItemImage* home = nullptr;

    // Builds it on `layer`. On wide screens the backdrop and the top bar are
    // stretched horizontally by `stretchX`.
    static ShopChrome build(eng::Layer* layer, float stretchX, const eng::ccMenuCallback& onHome);
    // Adds a button to the menu, at the top bar's height.
    eng::MenuItemImage* addTopButton(const char* picture, float x, int tag, const eng::ccMenuCallback& onPress) const;
    // The coin label shows the stored balance.
    void showBalance() const;
};

// The balance as the coin labels write it ("%d").
std::string coinText(int coins);
