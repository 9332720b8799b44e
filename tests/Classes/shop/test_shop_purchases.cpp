// Every purchase the shops offer, made as the player makes it (taps through
// the host input over the screens that open the shops): what it charges,
// what it stores, and what a shortfall, a second tap or a kill right after
// paying do to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "shop/Clothes.h"
#include "shop/MobileShop.h"
#include "shop/OutOfCoinPopUp.h"
#include "shop/ShopBottle.h"
#include "shop/ShopFood.h"

using namespace eng;

namespace {

// One table row feeds three tests: an exact balance, a balance one coin short, and two purchases
// in a row. The fixture's open() brings up the shop of the row's item and leaves the shop node and
// the node whose tap buys. Then state() writes the globals or stored keys that a purchase touches
// as one line of text, compared with the row or with an earlier snapshot. Coins are set after
// open(), so the balance is the chosen one when the buying tap comes. Two further tests look at
// the shelf labels and at the tags behind them.
enum class Item { Food, Potion, Dress, Eye, Skin, Phone, Ringtone };

struct Purchase {
    const char* name;
    Item item;
    // Counts within its own shop, so several rows can share a number, as Eye3, Phone3 and
    // Ringtone3 do. It indexes the food and potion arrays and picks the ownership key of the other
    // kinds.
    int n;
    int price;
    // Local z-order the out-of-coins popup must have inside this shop; it differs between the
    // shops.
    int popupZ;
    const char* bought;  // the state one purchase leaves, from a new game
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Purchase; failures then print the row's name.
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

// Rests on the order of the enum: Food and Potion are stock that piles up, and everything from
// Dress on is bought once and then used. A new consumable kind has to stand before Dress.
bool owns(Item item) { return item >= Item::Dress; }

// Prices and results are written out here and not read from the shops, so a changed price or
// effect in a shop fails until its row follows.
const Purchase kPurchases[] = {
    {"Food1", Item::Food, 1, 15, 1000, "count 1 health 5 food 30"},
    {"Food4GivesNoHealth", Item::Food, 4, 10, 1000, "count 1 health 0 food 20"},
    {"Food16OnPage2", Item::Food, 16, 3, 1000, "count 1 health 1 food 10"},
    {"Potion2", Item::Potion, 2, 75, 10, "count 1 values 0 0 100 0 0"},
    {"Potion6", Item::Potion, 6, 25, 10, "count 1 values 0 0 -50 0 0"},
    // Drawn as identity 7 (a -50 potion) acting on need 3.
    {"Potion15Surprise", Item::Potion, 15, 50, 10, "count 1 values 0 0 0 -50 0"},
    // The wardrobe finds no try-on skeleton here (none on the search path)
    // and sells all the same.
    {"Dress20", Item::Dress, 20, 850, 5000, "owned 1 inUse 20 look 20"},
    {"Eye3", Item::Eye, 3, 100, 5000, "owned 1 inUse 3 look 3"},
    {"Skin11", Item::Skin, 11, 10000, 5000, "owned 1 inUse 11 look 11"},
    {"Phone3", Item::Phone, 3, 250, 5000, "owned 1 inUse 3 look 3"},
    {"Ringtone3", Item::Ringtone, 3, 250, 5000, "owned 1 inUse 3 look 3"},
};

// One flag per item. Food and potions have none and get the empty default, which the tests never
// look up because owns() or state() sorts those kinds out first.
std::string ownedKey(const Purchase& p) {
    switch (p.item) {
        case Item::Dress: return StoreKeys::isTopPurchased(p.n);
        case Item::Eye: return StoreKeys::isPupilPurchased(p.n);
        case Item::Skin: return StoreKeys::isCatPurchased(p.n);
        case Item::Phone: return StoreKeys::isMobile(p.n);
        case Item::Ringtone: return StoreKeys::isMusic(p.n);
        default: return "";
    }
}

// One key per kind, shared by all its items and holding the number in use, so buying another item
// of that kind overwrites it.
const char* inUseKey(const Purchase& p) {
    switch (p.item) {
        case Item::Dress: return StoreKeys::kCatTop;
        case Item::Eye: return StoreKeys::kCatPupil;
        case Item::Skin: return StoreKeys::kWhichCat;
        case Item::Phone: return StoreKeys::kMobile;
        case Item::Ringtone: return StoreKeys::kMusic;
        default: return "";
    }
}

// The global that mirrors inUseKey() in memory. state() prints both, so a purchase that updated
// only the store or only the global would not match its row.
int look(const Purchase& p) {
    switch (p.item) {
        case Item::Dress: return TopNo;
        case Item::Eye: return PupilsNo;
        case Item::Skin: return WhichCat;
        case Item::Phone: return WhichMobile;
        case Item::Ringtone: return WhichMusic;
        default: return 0;
    }
}

// Inventory, keys and look that a purchase of this item changes.
std::string state(const Purchase& p) {
    // The potion line is the longest: six ints of at most 11 characters plus 18 of text make 84,
    // so nothing is cut off.
    char text[128];
    if (p.item == Item::Food) {
        std::snprintf(text, sizeof text, "count %d health %d food %d", foodCounter[p.n], foodValue[p.n][1],
                      foodValue[p.n][2]);
    } else if (p.item == Item::Potion) {
        // A value's position is the need it acts on: Potion15Surprise expects -50 in v[3], hence
        // "0 0 0 -50 0".
        const int* v = bottleValue[p.n];
        std::snprintf(text, sizeof text, "count %d values %d %d %d %d %d", bottleCounter[p.n], v[0], v[1], v[2], v[3],
                      v[4]);
    } else {
        UserDefault& store = UserDefault::getInstance();
        std::snprintf(text, sizeof text, "owned %d inUse %d look %d", store.getBoolForKey(ownedKey(p)) ? 1 : 0,
                      store.getIntegerForKey(inUseKey(p)), look(p));
    }
    return text;
}

class Purchases : public shop_test::ShopFixture, public ::testing::WithParamInterface<Purchase> {
protected:
    // The shop of the item on its screen, the item in view (and tried on,
    // where that comes first).
    void open(const Purchase& p) {
        switch (p.item) {
            case Item::Food: {
                auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
                // Fifteen foods to a page, each page 960 wide: food 15 gives 14 / 15 = 0, food 16
                // gives 15 / 15 = 1 and moves the container to -960. The tap goes through screen
                // input, so the button has to be in view.
                const int page = (p.n - 1) / 15;
                food->getScrollView()->setInnerContainerPosition(Vec2(-960.0f * page, 0));
                shop = food;
                target = food->getButton(p.n);
                break;
            }
            case Item::Potion: {
                // The row of potion 15 expects fixed values, so its identity and need are set
                // here; the other potions need no such preparation.
                auto* potions = p.n == ShopBottle::kSurprise
                                    ? openPotionsWithSurprise(7, 3)
                                    : openPage<ShopBottle>(ScreenKind::BathRoom, MainShopScreen::kPotionShop);
                shop = potions;
                target = potions->getPotion(p.n);
                break;
            }
            case Item::Dress:
            case Item::Eye:
            case Item::Skin: {
                auto* wardrobe = openPage<Clothes>(ScreenKind::BedRoomView, MainShopScreen::kWardrobe);
                const auto kind = p.item == Item::Dress ? Clothes::kDress : p.item == Item::Eye ? Clothes::kEye
                                                                                                 : Clothes::kCat;
                // The wardrobe is taken to open on the dresses, so only eyes and skins need a
                // category tap first.
                if (kind != Clothes::kDress) {
                    tapOn(wardrobe->getCategoryButton(kind));
                    settle();
                }
                // Pages forward until the item shows. The loop has no other end, so a row must
                // name an item that its category really holds.
                while (!wardrobe->getItem(kind, p.n)->isVisible()) {
                    tapOn(wardrobe->getNextButton());
                    settle();
                }
                // This tap only tries the item on; the price button then sells what is tried on,
                // which is why it becomes the target.
                tapOn(wardrobe->getItem(kind, p.n));
                settle();
                shop = wardrobe;
                target = wardrobe->getPriceButton();
                break;
            }
            case Item::Phone:
            case Item::Ringtone: {
                PanelScreen* map = showScreen(ScreenKind::LavelScreen);
                auto* phones = MobileShop::create();
                // The phone shop is hung on the map directly under the popup tag, where the other
                // shops open as pages through openPage().
                map->addChild(phones, kPopupZOrder, kPopupTag);
                step(1);
                tapOn(p.item == Item::Phone ? phones->getPhone(p.n) : phones->getRingtone(p.n));
                settle();
                shop = phones;
                target = phones->getBuyButton();
                break;
            }
        }
        // ASSERT macros need a function returning void, so open() hands its results over in shop
        // and target.
        ASSERT_NE(target, nullptr);
    }

    void buyOnce() {
        tapOn(target);
        settle();
    }

    Node* shop = nullptr;
    // The shelf item itself for food and potions; the price or buy button for the kinds that are
    // selected first.
    Node* target = nullptr;
};

TEST_P(Purchases, BalanceEqualToThePriceBuysAndLeavesNothing) {
    const Purchase& p = GetParam();
    open(p);
    // The boundary case: a shop that asked for more coins than the price, instead of at least as
    // many, would refuse here.
    shop_test::setCoins(p.price);
    buyOnce();
    EXPECT_EQ(shop_test::coins(), 0);
    EXPECT_EQ(state(p), p.bought);
    EXPECT_EQ(shop->getChildByTag(kPopupTag), nullptr);

    if (owns(p.item)) {
        // A kill right after paying keeps the item with the deduction.
        restartProcess();
        // After the restart only stored keys are compared; the in-memory look is left out.
        auto& store = UserDefault::getInstance();
        EXPECT_EQ(store.getIntegerForKey(StoreKeys::kTotaleCoins), 0);
        EXPECT_TRUE(store.getBoolForKey(ownedKey(p)));
        EXPECT_EQ(store.getIntegerForKey(inUseKey(p)), p.n);
    }
}

TEST_P(Purchases, OneCoinShortOpensThePopupAndChangesNothing) {
    const Purchase& p = GetParam();
    open(p);
    shop_test::setCoins(p.price - 1);
    const std::string before = state(p);
    // Comparing values would miss a write-out of unchanged data, so the flush count shows that a
    // refused purchase saves nothing.
    const int flushes = UserDefault::getInstance().getFlushCount();
    buyOnce();
    EXPECT_EQ(shop_test::coins(), p.price - 1);
    EXPECT_EQ(state(p), before);
    EXPECT_EQ(UserDefault::getInstance().getFlushCount(), flushes);
    // The cast gives null both for a missing child and for one of another class, so a single
    // assertion covers both.
    auto* popup = dynamic_cast<OutOfCoinPopUp*>(shop->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), p.popupZ);

    // While the popup is up the shop sells nothing, even with the coins.
    shop_test::setCoins(p.price);
    // The balance now equals the price, which is enough without the popup, so only the popup can
    // be stopping this tap.
    buyOnce();
    EXPECT_EQ(shop_test::coins(), p.price);
    EXPECT_EQ(state(p), before);
}

TEST_P(Purchases, SecondTapChargesAgainOnlyOnTheShelves) {
    const Purchase& p = GetParam();
    open(p);
    // Enough for two purchases with 5 left over. Food1 starts at 35 and goes to 20, then 5;
    // Dress20 starts at 1705 and stays at 855 after the first.
    shop_test::setCoins(2 * p.price + 5);
    buyOnce();
    const std::string once = state(p);
    buyOnce();
    if (owns(p.item)) {
        // Now owned, the second tap only puts it on.
        EXPECT_EQ(shop_test::coins(), p.price + 5);
        EXPECT_EQ(state(p), once);
    } else {
        EXPECT_EQ(shop_test::coins(), 5);
        const std::string twice = state(p);
        // "count 2 " is eight characters long, so the text splits there: the count must rise while
        // the values behind it stay those of one purchase, not doubled.
        EXPECT_EQ(twice.substr(0, 8), "count 2 ");
        EXPECT_EQ(twice.substr(8), once.substr(8));
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryItemKind, Purchases, ::testing::ValuesIn(kPurchases),
                         [](const ::testing::TestParamInfo<Purchase>& info) { return info.param.name; });

using ShelfLabels = shop_test::ShopFixture;

// Compares each label's text with its own tag. A food tag of 30 must read "+30%", while a price is
// the bare number.
TEST_F(ShelfLabels, EveryNumberShownIsTheNumberCharged) {
    auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
    for (int n = 1; n <= ShopFood::kFoods; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(food->getPriceLabel(n)->getString(), std::to_string(food->getPriceLabel(n)->getTag()));
        EXPECT_EQ(food->getFoodLabel(n)->getString(), "+" + std::to_string(food->getFoodLabel(n)->getTag()) + "%");
        EXPECT_EQ(food->getHealthLabel(n)->getString(),
                  "+" + std::to_string(food->getHealthLabel(n)->getTag()) + "%");
    }
    auto* potions = openPage<ShopBottle>(ScreenKind::BathRoom, MainShopScreen::kPotionShop);
    for (int k = 1; k < ShopBottle::kSurprise; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(potions->getPriceLabel(k)->getString(), std::to_string(potions->getPriceLabel(k)->getTag()));
        // No plus sign here, unlike the food labels: a tag of -50 reads "-50%" and one of 100
        // reads "100%".
        EXPECT_EQ(potions->getValueLabel(k)->getString(), std::to_string(potions->getValueLabel(k)->getTag()) + "%");
    }
    // The surprise keeps its value to itself.
    EXPECT_EQ(potions->getValueLabel(ShopBottle::kSurprise)->getString(), "");
}

TEST_F(ShelfLabels, PurchaseChargesAndStoresWhatTheTagsHold) {
    auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
    // Three different numbers, so a purchase that mixed up price, health and food would show. The
    // label texts stay as they were, which proves that the tags are what counts.
    food->getPriceLabel(2)->setTag(7);
    food->getHealthLabel(2)->setTag(9);
    food->getFoodLabel(2)->setTag(11);
    shop_test::setCoins(7);
    tapOn(food->getButton(2));
    EXPECT_EQ(shop_test::coins(), 0);
    EXPECT_EQ(foodValue[2][1], 9);
    EXPECT_EQ(foodValue[2][2], 11);

    auto* potions = openPotionsWithSurprise(12, 2);  // a -10 potion on need 2
    EXPECT_EQ(potions->getPotion(15)->getTag(), 12);
    EXPECT_EQ(potions->getNeedSprite(15)->getTag(), 2);
    EXPECT_EQ(potions->getValueLabel(15)->getTag(), -10);
    potions->getPriceLabel(15)->setTag(20);
    // The need moves from 2 to 4 after the shop was built, so the -10 must land in slot 4 and slot
    // 2 stay 0: the tag is read at the purchase, not at opening.
    potions->getNeedSprite(15)->setTag(4);
    shop_test::setCoins(20);
    tapOn(potions->getPotion(15));
    EXPECT_EQ(shop_test::coins(), 0);
    EXPECT_EQ(bottleCounter[15], 1);
    EXPECT_EQ(bottleValue[15][4], -10);
    EXPECT_EQ(bottleValue[15][2], 0);
}

}  // namespace
