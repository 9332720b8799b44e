#pragma once
// The paid doctor visit, over the mini-game menu: the potion of the chosen
// ailment (whichInjary, set by the menu) and a pay button of 75 coins. Paying
// gives the cat that ailment and opens the reception over the menu; too few
// coins open the out-of-coins popup instead. Built in place by the menu.
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class DrinkPostionScreen : public eng::Layer {
public:
    static constexpr int kPrice = 75;
    static constexpr int kButtonTag = 1;

    bool init() override;

    // Close: shrinks for 0.2 s, then leaves; whichInjary back to 0.
    void menuHomeCallback(eng::Ref* sender);
    // Pay.
    void menuCoinCallback(eng::Ref* sender);

    eng::Sprite* card() const { return _card; }
    eng::Sprite* potion() const { return _potion; }
    eng::MenuItemImage* closeButton() const { return _close; }
    eng::MenuItemImage* payButton() const { return _pay; }

private:
    float _sx = 1, _sy = 1;
    eng::Sprite* _card = nullptr;
    eng::Sprite* _potion = nullptr;
    eng::Menu* _menu = nullptr;
    eng::MenuItemImage* _close = nullptr;
    eng::MenuItemImage* _pay = nullptr;
};
