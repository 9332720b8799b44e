#pragma once
// Sub-shop 2, the potion shelf: 15 potions in three rows, each with its
// price, the need it acts on and by how much. A tap buys one into the potion
// inventory and drops a copy into the basket. Potion 15 is a surprise: its
// need and value are drawn when the shelf is built, and not shown. As on the
// food shelf, a purchase reads price, need and value back from the tags of
// what shows them.
#include "shop/ShopBasket.h"
#include "shop/ShopLayer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ShopBottle : public ShopLayer {
public:
    static constexpr int kPotions = 15;
    static constexpr int kSurprise = 15;
    // Over the potion shelf the out-of-coins popup sits at this z-order.
    static constexpr int kOutOfCoinsZ = 10;

    CREATE_FUNC(ShopBottle);
    bool init() override;

    // Buys the potion under the touch; claims every touch.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    eng::Sprite* getPotion(int k) const { return valid(k) ? _potions[k - 1] : nullptr; }
    eng::Sprite* getPriceSprite(int k) const { return valid(k) ? _priceSprites[k - 1] : nullptr; }
    eng::Sprite* getNeedSprite(int k) const { return valid(k) ? _needSprites[k - 1] : nullptr; }
    eng::Label* getPriceLabel(int k) const { return valid(k) ? _priceLabels[k - 1] : nullptr; }
    eng::Label* getValueLabel(int k) const { return valid(k) ? _valueLabels[k - 1] : nullptr; }

private:
    static bool valid(int k) { return k >= 1 && k <= kPotions; }
    void addPotion(int k, int identity, int column);
    void buy(int k);

    eng::Sprite* _background = nullptr;
    eng::Sprite* _potions[kPotions] = {};
    eng::Sprite* _priceSprites[kPotions] = {};
    eng::Sprite* _needSprites[kPotions] = {};
    eng::Label* _priceLabels[kPotions] = {};
    eng::Label* _valueLabels[kPotions] = {};
    ShopBasket _basket;
};
