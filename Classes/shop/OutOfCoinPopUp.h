#pragma once
// "Not enough coins": a buy button that leads to the coin shop (over the farm
// popup, the whole shop frame on its coins tab; anywhere else the coin shop
// by itself) and a close button. It changes no coins itself.
#include "shop/ShopLayer.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class OutOfCoinPopUp : public ShopLayer {
public:
    static constexpr int kBuyTag = 2;
    static constexpr int kCloseTag = 3;

    CREATE_FUNC(OutOfCoinPopUp);
    bool init() override;

    // A new popup on `parent` with the popup tag at z-order `z`, as every
    // opener adds it; null when it cannot be built.
    static OutOfCoinPopUp* openOn(eng::Node* parent, int z);

    void buttonAction(eng::Ref* sender);

    eng::MenuItemImage* getBuyButton() const { return _buy; }
    eng::MenuItemImage* getCloseButton() const { return _close; }

private:
    void openCoinShop();

    eng::Menu* _menu = nullptr;
    eng::MenuItemImage* _buy = nullptr;
    eng::MenuItemImage* _close = nullptr;
};
