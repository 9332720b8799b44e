/*
 * Fills a scrolling shelf from a fixed table and sells one food per click. addFood places each
 * food's button, price and gains in the scroll view; buttonAction later finds the food by the
 * button's tag and works from the label tags, not from the table. Goods go into the globals
 * foodValue and foodCounter before the coins are deducted. The shelf picture, the basket and the
 * bought copies are added to the layer itself, so they stay put while the pages scroll.
 */
#include "shop/ShopFood.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "shop/ShopChrome.h"
#include "shop/ShopPurchase.h"

using namespace eng;

namespace {

// Price, food gain, health gain of foods 1..60.
const ShopFood::Food kFoodTable[ShopFood::kFoods] = {
    {15, 30, 5}, {12, 25, 3}, {10, 20, 2}, {10, 20, 0}, {7, 15, 0},     // 1..5
    {5, 10, 2},  {15, 25, 3}, {3, 10, 3},  {3, 10, 1},  {3, 10, 3},     // 6..10
    {3, 10, 2},  {3, 10, 2},  {7, 15, 3},  {2, 10, 1},  {5, 10, 2},     // 11..15
    {3, 10, 1},  {12, 25, 3}, {10, 20, 2}, {10, 15, 2}, {10, 15, 3},    // 16..20
    {5, 10, 2},  {15, 25, 3}, {7, 15, 3},  {20, 25, 3}, {5, 15, 3},     // 21..25
    {7, 20, 2},  {3, 10, 2},  {15, 15, 3}, {25, 30, 4}, {12, 25, 3},    // 26..30
    {20, 10, 3}, {12, 25, 3}, {7, 15, 2},  {10, 15, 2}, {15, 10, 3},    // 31..35
    {15, 10, 2}, {5, 10, 3},  {5, 15, 3},  {12, 20, 3}, {15, 15, 3},    // 36..40
    {5, 15, 1},  {25, 10, 2}, {20, 25, 3}, {15, 30, 4}, {20, 25, 4},    // 41..45
    {5, 10, 2},  {5, 10, 2},  {15, 20, 2}, {10, 15, 2}, {15, 10, 2},    // 46..50
    {5, 15, 2},  {5, 10, 2},  {5, 10, 2},  {5, 10, 2},  {5, 10, 2},     // 51..55
    {25, 25, 5}, {25, 30, 5}, {15, 20, 2}, {25, 30, 5}, {15, 20, 2},    // 56..60
};

constexpr int kPerRow = 5;
constexpr int kPerPage = 15;
constexpr float kPageWidth = 1024.0f;
constexpr int kPages = 4;
constexpr float kViewHeight = 680.0f;
constexpr float kScrollInTime = 1.5f;
constexpr float kShelfStretch = 1.3f;
// The scroll view lies between the basket's back at 10 and its front at 15. Bought copies at 13
// are therefore drawn over the foods but behind the front.
constexpr int kScrollZ = 12;
constexpr int kItemZ = 10;
constexpr int kBoughtZ = 13;
const Color3B kPriceColour(255, 230, 0);
const Color3B kGainColour(0, 206, 217);

std::string picture(int n) { return "shop_food_" + std::to_string(n) + ".png"; }
std::string gainText(int gain) {
    // The longest int takes 11 characters; with the plus, the percent sign and the terminator that
    // makes 14 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "+%d%%", gain);
    return text;
}

}  // namespace

const ShopFood::Food* ShopFood::food(int n) { return valid(n) ? &kFoodTable[n - 1] : nullptr; }

bool ShopFood::init() {
    if (!ShopLayer::init()) return false;
    _background = createSprite(this, "shop_bg_shelf.png", Vec2(512, 384), 0, 0);
    _background->setScaleX(kShelfStretch);
    _basket = ShopBasket::addTo(this);

    _scroll = ScrollView::create();
    _scroll->setAnchorPoint(Vec2::ZERO);
    _scroll->setDirection(ScrollView::Direction::HORIZONTAL);
    _scroll->setContentSize(Size(kPageWidth, kViewHeight));
    _scroll->setPosition(Vec2::ZERO);
    // The view widens by 2 * I5Width on each side: shifting it left by half the added width keeps
    // it centred. An I5Width of 10, for example, would give a width of 1064 starting at -20.
    if (isIphone) {
        _scroll->setContentSize(Size(kPageWidth + 4 * I5Width, kViewHeight));
        _scroll->setPosition(Vec2(-2 * I5Width, 0));
    }
    // Four pages make 4096. The last column's buttons are centred at 125 + 768 + 2880 = 3773, well
    // inside that.
    _scroll->setInnerContainerSize(Size(kPageWidth * kPages, kViewHeight));
    addChild(_scroll, kScrollZ);
    for (int n = 1; n <= kFoods; ++n) addFood(n);
    _scroll->scrollToLeft(kScrollInTime, true);
    return true;
}

void ShopFood::addFood(int n) {
    const Food& f = kFoodTable[n - 1];
    // Food 23 gives i = 22: column 22 % 5 = 2, row (22 % 15) / 5 = 1 and page 22 / 15 = 1, so its
    // button stands at x 125 + 384 + 960 = 1469 and y 543 - 176 = 367.
    const int i = n - 1;
    const float c = static_cast<float>(i % kPerRow);
    const float r = static_cast<float>((i % kPerPage) / kPerRow);
    const float p = static_cast<float>(i / kPerPage);

    Button* button = Button::create(picture(n), picture(n), picture(n));
    button->setAnchorPoint(Vec2(0.5f, 0));
    // A page shifts by 960, five columns of 192, and not by the page width, so the column spacing
    // runs on evenly from page to page. The price and value pieces do the same with 970 and 950; a
    // step and its page shift have to change together.
    button->setPosition(Vec2(125 + 192 * c + 960 * p, 543 - 176 * r));
    button->setTag(n);
    button->addClickEventListener([this](Ref* sender) { buttonAction(sender); });
    _scroll->addChild(button, kItemZ);
    _buttons[i] = button;

    // The three steps differ a little (192/194/190 across, 176/179/175 down),
    // as the shelf was drawn.
    Sprite* price = createSprite(_scroll, "shop_label_coin.png", Vec2(127 + 194 * c + 970 * p, 530 - 179 * r), n, kItemZ);
    _priceLabels[i] =
        createLabelWithTTF(price, std::to_string(f.price), kShopFont, Vec2(53, 16), 20, kPriceColour, f.price, 1);
    _priceSprites[i] = price;

    Sprite* value = createSprite(_scroll, "shop_food_label.png", Vec2(190 + 190 * c + 950 * p, 653 - 175 * r), 0, kItemZ);
    _foodLabels[i] = createLabelWithTTF(value, gainText(f.food), kShopFont, Vec2(68, 37), 22, kGainColour, f.food, 1);
    _healthLabels[i] =
        createLabelWithTTF(value, gainText(f.health), kShopFont, Vec2(68, 13), 22, kGainColour, f.health, 1);
    _valueSprites[i] = value;
}

void ShopFood::buttonAction(Ref* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    if (!button || getChildByTag(kPopupTag)) return;
    const int n = button->getTag();
    if (!valid(n)) return;
    ScaleInOutEffectOnce(button);

    const int price = _priceLabels[n - 1]->getTag();
    AudioEngine& audio = AudioEngine::getInstance();
    if (!ShopPurchase::affordable(this, price, kOutOfCoinsZ)) {
        audio.playEffect("btn.mp3");
        return;
    }
    audio.playEffect("coin (1).mp3");
    // Index 1 is health and 2 is food, the same numbering as the potion table's columns: food 1
    // stores 5 and 30.
    foodValue[n][1] = _healthLabels[n - 1]->getTag();
    foodValue[n][2] = _foodLabels[n - 1]->getTag();
    ++foodCounter[n];
    // The button's own position belongs to the scrolling content, so the copy starts from the
    // touch, converted into this layer's space as drop expects.
    ShopBasket::drop(this, picture(n), convertToNodeSpace(button->getTouchBeganPosition()), n, kBoughtZ);
    ShopPurchase::pay(this, price);
}
