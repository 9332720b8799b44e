#pragma once
// The farm popup over the town map. An empty plot shows the seed page: two
// seeds with their prices, and buying one sows it. A growing plot shows the
// countdown page: the seed, the time left ticking every second, and a price
// for which the crop ripens at once.
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Label;
class Menu;
class Ref;
class Sprite;
class Touch;
}  // namespace eng

class FarmShop : public eng::Layer {
public:
    // A plate's tag: 10 while it can be bought, 20 once a purchase is made.
    static constexpr int kBuyable = 10;
    static constexpr int kBought = 20;

    CREATE_FUNC(FarmShop);
    bool init() override;

    // Type 1 the field seeds (kinds 1, 2), type 2 the fruit seeds (3, 4).
    void addFarm(int type, int plot);
    // The countdown of a plot growing `kind`.
    void addFarmComplition(int kind, int plot);
    // One second of the countdown.
    void timeCounter(int kind);
    // The close button.
    void buttonAction(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    // Shown at scale 1, hidden at 0; exactly one of them shows.
    eng::Layer* seedPage = nullptr;
    eng::Layer* timerPage = nullptr;
    eng::Menu* closeMenu = nullptr;
    int plot = 0;
    // By seed kind 1..4; only the open page's kinds exist.
    eng::Sprite* buyButtons[5] = {};
    eng::Label* priceLabels[5] = {};  // the label's tag is the price
    eng::Sprite* seedPictures[5] = {};
    int growthSeconds[5] = {};
    eng::Label* timerLabel = nullptr;
    float remainingSeconds = 0;

private:
    void addSeed(eng::Layer* page, int kind, const eng::Vec2& seedAt, const eng::Vec2& plateAt, int price);
    void buy(int kind, bool sowing);
    void closeAfterPurchase();
};
