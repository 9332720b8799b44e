#pragma once
// Sub-shop 3, the food shelf: 60 foods on four scrolling pages, each with its
// price and the food and health it gives. A tap buys one piece into the food
// inventory and drops a copy into the basket. Every number is a label that
// also carries it as its tag, and a purchase reads them back from there, so
// what is shown is what is charged and stored.
#include "shop/ShopBasket.h"
#include "shop/ShopLayer.h"

namespace eng {
class Button;
class Label;
class Ref;
class ScrollView;
class Sprite;
}  // namespace eng

class ShopFood : public ShopLayer {
public:
    static constexpr int kFoods = 60;
    // Over the food shelf the out-of-coins popup sits at this z-order.
    static constexpr int kOutOfCoinsZ = 1000;

    struct Food {
        int price;
        int food;    // food need gained
        int health;  // health need gained
    };
    // Food n (1..60); null for any other number.
    static const Food* food(int n);

    CREATE_FUNC(ShopFood);
    bool init() override;

    // A food button's click (the sender's tag is the food's number).
    void buttonAction(eng::Ref* sender);

    eng::ScrollView* getScrollView() const { return _scroll; }
    eng::Button* getButton(int n) const { return valid(n) ? _buttons[n - 1] : nullptr; }
    eng::Label* getPriceLabel(int n) const { return valid(n) ? _priceLabels[n - 1] : nullptr; }
    eng::Label* getFoodLabel(int n) const { return valid(n) ? _foodLabels[n - 1] : nullptr; }
    eng::Label* getHealthLabel(int n) const { return valid(n) ? _healthLabels[n - 1] : nullptr; }
    eng::Sprite* getPriceSprite(int n) const { return valid(n) ? _priceSprites[n - 1] : nullptr; }
    eng::Sprite* getValueSprite(int n) const { return valid(n) ? _valueSprites[n - 1] : nullptr; }

private:
    static bool valid(int n) { return n >= 1 && n <= kFoods; }
    void addFood(int n);

    eng::Sprite* _background = nullptr;
    ShopBasket _basket;
    eng::ScrollView* _scroll = nullptr;
    eng::Button* _buttons[kFoods] = {};
    eng::Sprite* _priceSprites[kFoods] = {};
    eng::Sprite* _valueSprites[kFoods] = {};
    eng::Label* _priceLabels[kFoods] = {};
    eng::Label* _foodLabels[kFoods] = {};
    eng::Label* _healthLabels[kFoods] = {};
};
