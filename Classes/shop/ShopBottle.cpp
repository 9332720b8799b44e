/*
 * Lays out the potion shelf and sells from it. init draws the surprise's identity and need before
 * any potion is added, because addPotion needs both. A touch is then tested against the potion
 * pictures, and a hit goes to buy, which takes the price from the price label's tag, the need from
 * the need sprite's and the value from the value label's. The purchase is stored in the globals
 * bottleValue and bottleCounter, and only then paid.
 */
#include "shop/ShopBottle.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/labels/Label.h"
#include "engine/nodes/Sprite.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "shop/ShopChrome.h"
#include "shop/ShopPurchase.h"

using namespace eng;

namespace {

struct Potion {
    int price;
    const char* needPicture;
    int column;  // of bottleValue: 0 all four needs, else the NeedIndex
    const char* valueText;
    // Reaches bottleValue through the value label's tag, while valueText is only what is drawn, so
    // the two have to be edited together.
    int value;
};

// Potions 1..14; 15 takes its column and value from its drawn identity.
const Potion kPotionTable[ShopBottle::kPotions - 1] = {
    {100, "shop_p_label_surprise_blue.png", 0, "100%", 100},
    {75, "shop_p_label_food_blue.png", 2, "100%", 100},
    {75, "shop_p_label_sleep_blue.png", 4, "100%", 100},
    {75, "shop_p_label_happiness_blue.png", 3, "100%", 100},
    {75, "shop_p_label_health_blue.png", 1, "100%", 100},
    {25, "shop_p_label_food.png", 2, "-50%", -50},
    {25, "shop_p_label_sleep.png", 4, "-50%", -50},
    {25, "shop_p_label_happiness.png", 3, "-50%", -50},
    {25, "shop_p_label_health.png", 1, "-50%", -50},
    {50, "shop_p_label_health.png", 1, "-10%", -10},
    {50, "shop_p_label_health.png", 1, "-10%", -10},
    {50, "shop_p_label_health.png", 1, "-10%", -10},
    {50, "shop_p_label_health.png", 1, "-10%", -10},
    {50, "shop_p_label_health.png", 1, "-10%", -10},
};
const Potion kSurprisePotion = {50, "shop_p_label_question.png", 0, "", 0};

// The value a potion of that identity (2..15) gives.
int valueOfIdentity(int identity) {
    // The bands follow kPotionTable: potions 2 to 5 carry 100, 6 to 9 carry -50 and 10 to 14 carry
    // -10, so identity 7 yields -50. Identity 15 has no row there and falls into the last band.
    if (identity <= 5) return 100;
    if (identity <= 9) return -50;
    return -10;
}

constexpr int kPerRow = 5;
constexpr int kItemZ = 10;
const Color3B kPriceColour(255, 230, 0);
const Color3B kGoodColour(0, 206, 217);
const Color3B kBadColour(230, 0, 230);

std::string picture(int k) { return "Poision_" + std::to_string(k) + ".png"; }

}  // namespace

bool ShopBottle::init() {
    if (!ShopLayer::init()) return false;
    _background = createSprite(this, "shop_bg_shelf.png", Vec2(512, 384), 0, 0);
    // Drawn once per shelf: which potion the surprise really is, and the need
    // it then acts on.
    RandomSource& random = RandomSource::getInstance();
    const int identity = random.uniformInt(2, kPotions);
    // Drawn apart from the identity, so identity 3, whose own row acts on column 4, may act on
    // column 1 here. Only the value follows the identity.
    const int column = random.uniformInt(1, 4);
    for (int k = 1; k <= kPotions; ++k) addPotion(k, identity, column);
    _basket = ShopBasket::addTo(this);
    return true;
}

void ShopBottle::addPotion(int k, int identity, int surpriseColumn) {
    const bool surprise = k == kSurprise;
    const Potion& p = surprise ? kSurprisePotion : kPotionTable[k - 1];
    const int column = surprise ? surpriseColumn : p.column;
    const int value = surprise ? valueOfIdentity(identity) : p.value;
    // k counts from 1 and the arrays from 0: k = 7 gives i = 6, column 1 and row 1, so its picture
    // stands at (319, 371).
    const int i = k - 1;
    const float c = static_cast<float>(i % kPerRow);
    const float r = static_cast<float>(i / kPerRow);

    _potions[i] = createSprite(this, picture(k), Vec2(127 + 192 * c, 546 - 175 * r), Vec2(0.5f, 0),
                               surprise ? identity : k, kItemZ);
    _priceSprites[i] = createSprite(this, "shop_label_coin.png", Vec2(127 + 194 * c, 530 - 179 * r), k, kItemZ);
    _priceLabels[i] = createLabelWithTTF(_priceSprites[i], std::to_string(p.price), kShopFont, Vec2(53, 16), 20,
                                         kPriceColour, p.price, 1);
    _needSprites[i] =
        createSprite(this, p.needPicture, Vec2(160 + 190 * c, 618 - 160 * r), Vec2::ZERO, column, kItemZ);
    // Potions 1 to 5 have positive values and 6 to 14 negative ones; the surprise takes the good
    // colour whatever value was drawn.
    const bool blue = k <= 5 || surprise;
    const Vec2 at = k == 1 || surprise ? Vec2(57, 11) : Vec2(70, 15);
    _valueLabels[i] = createLabelWithTTF(_needSprites[i], p.valueText, kShopFont, at, 20,
                                         blue ? kGoodColour : kBadColour, value, 1);
}

bool ShopBottle::onTouchBegan(Touch* touch, Event*) {
    const Vec2& p = keepTouch(touch);
    // While a popup is open the touch is still claimed and its point kept, but nothing can be
    // bought.
    if (getChildByTag(kPopupTag)) return true;
    for (int k = 1; k <= kPotions; ++k)
        if (_potions[k - 1]->getBoundingBox().containsPoint(p)) buy(k);
    return true;
}

void ShopBottle::buy(int k) {
    const int price = _priceLabels[k - 1]->getTag();
    AudioEngine& audio = AudioEngine::getInstance();
    if (!ShopPurchase::affordable(this, price, kOutOfCoinsZ)) {
        audio.playEffect("btn.mp3");
        return;
    }
    audio.playEffect("coin (1).mp3");
    // Has to stay ahead of pay, whose flushed deduction saves these writes too. Buying potion 6
    // sets bottleValue[6][2] to -50.
    bottleValue[k][_needSprites[k - 1]->getTag()] = _valueLabels[k - 1]->getTag();
    ++bottleCounter[k];
    ShopBasket::drop(this, picture(k), _potions[k - 1]->getPosition(), k, kItemZ);
    ShopPurchase::pay(this, price);
}
