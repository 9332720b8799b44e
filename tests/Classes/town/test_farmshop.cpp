// The farm popup over the town map: the seed page and its purchases, the
// countdown page, its paid ripening and the popup's own guards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FarmFixture.h"
#include "engine/labels/Label.h"
#include "engine/ui/Menu.h"

#include "core/NativeInterface.h"
#include "core/Screens.h"

using namespace eng;

namespace {

// Opens the farm popup over the map and taps it as a player would, then checks coins, saved plot
// keys and the map's plants. An empty plot leads to the seed page, where a purchase takes the
// price, stores the plot and has the map show it and start its check. A growing plot leads to the
// countdown page, which ripens the plot when time runs out or the player pays. Most tests arrive
// through dispatch, while openCountdown skips it so that the popup's timer alone decides when the
// plot ripens.
class FarmPopup : public testing_support::FarmFixture {
protected:
    // A tap on the screen point where the node's centre shows.
    void tapOn(Node* node) {
        // A failed ASSERT in a helper returns from the helper alone, so a missing node is reported
        // and no tap is sent, but the calling test goes on.
        ASSERT_NE(node, nullptr);
        const Size size = node->getContentSize();
        const Vec2 at = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        tap(at.x, at.y);
    }
    // The plot's popup, opened as the dispatch opens it but without the
    // map's own ripeness checks.
    FarmShop* openCountdown(int kind, int plot) {
        // Without the map's checks a plot that is already due stays unripe until the popup's
        // countdown handles it.
        buildMap(/*restore=*/false);
        FarmShop* shop = FarmShop::create();
        // The tag matters: farmShop() finds the popup by it among the map's children.
        map->addChild(shop, kTopPopupZOrder, kPopupTag);
        shop->addFarmComplition(kind, plot);
        return shop;
    }
    bool seededStored(int plot) { return store().getBoolForKey(key("isSeedsInFarmNo%d", plot)); }
    bool ripeStored(int plot) { return store().getBoolForKey(key("isFarmGrow%d", plot)); }
    Node* outOfCoins(FarmShop* shop) {
        // The out-of-coins popup hangs on the shop under the same tag the shop has on the map. The
        // type name is checked too, so another child with that tag does not count.
        Node* n = shop->getChildByTag(kPopupTag);
        return n && n->getTypeName() == "OutOfCoinPopUp" ? n : nullptr;
    }
};

TEST_F(FarmPopup, SeedPageOffersThePlotsTwoSeedsAtTheirPrices) {
    struct Case {
        int plot;
        int tapped;
        int left, right;
        int leftPrice, rightPrice;
        const char* background;
    };
    const Case cases[] = {
        {1, 14, 1, 2, 20, 30, "bg_farm.png"},
        {5, 43, 3, 4, 5, 7, "bg_fruit_plant.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        TearDown();
        SetUp();
        buildMap();
        dispatch(c.tapped);
        FarmShop* shop = farmShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getName(), "farmShop");
        EXPECT_EQ(shop->getLocalZOrder(), 10000);
        // Both pages exist from the start, and scale tells which one is open: 1 for shown, 0 for
        // hidden.
        EXPECT_EQ(shop->seedPage->getScale(), 1);
        EXPECT_EQ(shop->timerPage->getScale(), 0);
        EXPECT_EQ(shop->plot, c.plot);
        EXPECT_EQ(static_cast<Sprite*>(shop->seedPage->getChildrenRef().at(0))->getFileName(), c.background);
        for (int kind = 1; kind <= 4; ++kind) {
            const bool offered = kind == c.left || kind == c.right;
            // Buttons are indexed by seed kind, and a kind the plot does not offer must stay null.
            // Fields offer kinds 1 and 2, fruit plots 3 and 4.
            EXPECT_EQ(shop->buyButtons[kind] != nullptr, offered) << kind;
            if (!offered) continue;
            const int price = kind == c.left ? c.leftPrice : c.rightPrice;
            EXPECT_EQ(shop->buyButtons[kind]->getTag(), FarmShop::kBuyable);
            // The price label carries its amount as its tag as well as in its text, and the two
            // must agree.
            EXPECT_EQ(shop->priceLabels[kind]->getTag(), price);
            EXPECT_EQ(shop->priceLabels[kind]->getString(), std::to_string(price));
        }
        // Left seed on the left, each over its own plate.
        EXPECT_LT(shop->buyButtons[c.left]->getPositionX(), shop->buyButtons[c.right]->getPositionX());
        // Picture and plate both take taps, so they must not overlap, or one tap could land on
        // both.
        for (int kind : {c.left, c.right})
            EXPECT_FALSE(shop->seedPictures[kind]->getBoundingBox().intersectsRect(shop->buyButtons[kind]->getBoundingBox()));
    }
}

TEST_F(FarmPopup, BuyingASeedSowsThePlotForItsPrice) {
    struct Case {
        const char* name;
        int plot, tapped, kind;
        int coins;
        bool onPicture;
        bool buys;
        int growth;
        const char* picture;
    };
    // Growth is in seconds: 10 hours for cauliflower, 24 for pumpkin, 45 minutes for orange and 2
    // hours for tomato. Having exactly the price is enough, and one coin less opens the
    // out-of-coins popup.
    const Case cases[] = {
        {"cauliflower with exactly 20", 1, 14, 1, 20, false, true, 36000, "cauliflower_1.png"},
        {"cauliflower with 19", 1, 14, 1, 19, false, false, 0, nullptr},
        {"pumpkin by its picture", 2, 15, 2, 30, true, true, 86400, "pumkin_1.png"},
        {"orange", 3, 5, 3, 5, false, true, 2700, "orange_plant_2.png"},
        {"tomato by its picture", 7, 56, 4, 100, true, true, 7200, "tomato_plant_2.png"},
        {"tomato with 6", 6, 52, 4, 6, true, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setCoins(c.coins);
        buildMap();
        dispatch(c.tapped);
        FarmShop* shop = farmShop();
        ASSERT_NE(shop, nullptr);
        Sprite* plate = shop->buyButtons[c.kind];
        Sprite* picture = shop->seedPictures[c.kind];
        // Read just before the tap, because growth counts from the moment of purchase. Building
        // the map and dispatching have already moved the clock on from kNow.
        const int64_t touchedAt = WallClock::getInstance().time();
        tapOn(c.onPicture ? static_cast<Node*>(picture) : plate);
        // The tapped sprite bounces, not the other one.
        EXPECT_EQ(picture->getNumberOfRunningActions() > 0, c.onPicture);
        EXPECT_EQ(plate->getNumberOfRunningActions() > 0, !c.onPicture);
        const std::vector<std::string> played = sounds();
        EXPECT_EQ(std::count_if(played.begin(), played.end(),
                                [](const std::string& line) { return line.find("play btn.mp3") != std::string::npos; }),
                  1);
        if (!c.buys) {
            Node* popup = outOfCoins(shop);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getLocalZOrder(), 5000);
            EXPECT_EQ(NativeInterface::GetCoins(), c.coins);
            EXPECT_FALSE(seededStored(c.plot));
            // A refused purchase must leave the plate buyable, so the player can try again once
            // there are coins.
            EXPECT_EQ(plate->getTag(), FarmShop::kBuyable);
            // A purchase closes the popup after 30 frames, so 60 are enough to show that a refusal
            // starts no such closing.
            step(60);
            EXPECT_EQ(farmShop(), shop) << "the popup stays open";
            continue;
        }
        EXPECT_EQ(outOfCoins(shop), nullptr);
        EXPECT_EQ(NativeInterface::GetCoins(), c.coins - (c.kind == 1 ? 20 : c.kind == 2 ? 30 : c.kind == 3 ? 5 : 7));
        EXPECT_EQ(store().persistedValue(key("isSeedsInFarmNo%d", c.plot)).value_or(""), "true");
        EXPECT_EQ(store().getDoubleForKey(key("TimeOfFarm%d", c.plot)), static_cast<double>(touchedAt + c.growth));
        EXPECT_EQ(store().persistedValue(key("whichFriutInFarm%d", c.plot)).value_or(""), std::to_string(c.kind));
        EXPECT_TRUE(map->isScheduled(key("checkTimerToGrow%d", c.plot)));
        // A field is checked on its first plant, 36 or 61, since the tapped object is not a plant.
        // A fruit plot is checked on the tapped object itself.
        EXPECT_EQ(object(c.tapped == 14 ? 36 : c.tapped == 15 ? 61 : c.tapped)->getFileName(), c.picture);
        // It closes by itself half a second after the purchase.
        step(27);
        // Half a second is 30 frames, so the popup must still be there after 27 and gone three
        // frames later.
        EXPECT_EQ(farmShop(), shop);
        step(3);
        EXPECT_EQ(farmShop(), nullptr);
    }
}

TEST_F(FarmPopup, APurchaseSpendsEveryPlate) {
    setCoins(100);
    buildMap();
    dispatch(14);
    FarmShop* shop = farmShop();
    tapOn(shop->buyButtons[1]);
    EXPECT_EQ(shop->buyButtons[1]->getTag(), FarmShop::kBought);
    // Buying one seed marks the other plate as bought too. The popup stays open for half a second,
    // and a second purchase in that time would leave 50 coins and overwrite the crop just sown.
    EXPECT_EQ(shop->buyButtons[2]->getTag(), FarmShop::kBought);
    // The other seed, while the popup closes.
    tapOn(shop->buyButtons[2]);
    EXPECT_EQ(NativeInterface::GetCoins(), 80);
    EXPECT_EQ(store().getIntegerForKey("whichFriutInFarm1"), 1);
}

TEST_F(FarmPopup, PlatesIgnoreTouchesUnderTheOutOfCoinsPopup) {
    // Three coins are too few for an orange at 5, so the first tap brings up the out-of-coins
    // popup.
    setCoins(3);
    buildMap();
    dispatch(5);
    FarmShop* shop = farmShop();
    tapOn(shop->buyButtons[3]);
    ASSERT_NE(outOfCoins(shop), nullptr);
    // Coins arrive while the popup still covers the plates: a tap on it
    // lands on the plate below and must not buy.
    setCoins(50);
    tapOn(shop->buyButtons[3]);
    EXPECT_EQ(NativeInterface::GetCoins(), 50);
    EXPECT_FALSE(seededStored(3));
    int popups = 0;
    // The children are counted because getChildByTag returns a single node and would hide a
    // duplicate.
    for (Node* n : shop->getChildrenRef()) popups += n->getTag() == kPopupTag;
    EXPECT_EQ(popups, 1) << "no second out-of-coins popup";

    shop->removeChildByTag(kPopupTag);
    // With the popup gone the same tap buys, taking 50 coins to 45. So it was the popup that
    // blocked the plate, not a plate already spent.
    tapOn(shop->buyButtons[3]);
    EXPECT_EQ(NativeInterface::GetCoins(), 45);
    EXPECT_TRUE(seededStored(3));
}

TEST_F(FarmPopup, CountdownPageShowsTheCropItsTimeAndThePriceToRipen) {
    struct Case {
        int plot, tapped, kind;
        const char* name;
        int price;
        int figures[2];
        const char* seed;
    };
    // Ripening at once costs five times the seed: 20 becomes 100, 30 becomes 150, 5 becomes 25 and
    // 7 becomes 35.
    const Case cases[] = {
        {1, 14, 1, "CAULIFLOWER", 100, {5, 8}, "shop_food_59.png"},
        {2, 15, 2, "PUMPKIN", 150, {10, 20}, "shop_food_60.png"},
        {3, 5, 3, "ORANGE", 25, {3, 5}, "shop_food_51.png"},
        {7, 56, 4, "TOMATO", 35, {5, 7}, "shop_food_14.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // 3725 s is 1 hour, 2 minutes and 5 seconds, which gives each field of the countdown a
        // different number.
        storePlot(c.plot, true, c.kind, false, kNow + 3725);
        buildMap();
        dispatch(c.tapped);
        FarmShop* shop = farmShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->timerPage->getScale(), 1);
        EXPECT_EQ(shop->seedPage->getScale(), 0);
        EXPECT_EQ(shop->seedPictures[c.kind]->getFileName(), c.seed);
        EXPECT_EQ(shop->priceLabels[c.kind]->getTag(), c.price);
        std::vector<std::string> texts;
        for (Node* n : shop->timerPage->getChildrenRef())
            if (auto* l = dynamic_cast<Label*>(n)) texts.push_back(l->getString() + "/" + std::to_string(l->getTag()));
        // The texts are compared in child order: name, the two percentages, then the time. Each
        // percentage also has its number as its tag, while the name and the time keep tag 0.
        const std::vector<std::string> expected = {std::string(c.name) + "/0",
                                                   std::to_string(c.figures[0]) + "%/" + std::to_string(c.figures[0]),
                                                   std::to_string(c.figures[1]) + "%/" + std::to_string(c.figures[1]),
                                                   "01:02:05/0"};
        EXPECT_EQ(texts, expected);
        step(60);
        EXPECT_EQ(shop->timerLabel->getString(), "01:02:04");
    }
}

TEST_F(FarmPopup, CountdownTextHasTwoDigitsPerFieldAndStaysWithinAnInt) {
    struct Case {
        double left;
        const char* first;
        const char* second;
    };
    // Hours may grow past two digits. The huge time is cut to the largest int, 2147483647 s, which
    // is 596523 hours, 14 minutes and 7 seconds. A second later it is still over the limit, so the
    // text does not change.
    const Case cases[] = {
        {36000, "10:00:00", "09:59:59"},
        {59, "00:00:59", "00:00:58"},
        {100 * 3600 + 1, "100:00:01", "100:00:00"},
        {1e15, "596523:14:07", "596523:14:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TearDown();
        SetUp();
        storePlot(3, true, 3, false, kNow + c.left);
        FarmShop* shop = openCountdown(3, 3);
        EXPECT_EQ(shop->timerLabel->getString(), c.first);
        step(61);
        EXPECT_EQ(shop->timerLabel->getString(), c.second);
        EXPECT_FALSE(ripeStored(3));
    }
}

TEST_F(FarmPopup, CountdownRipensOnTheTickWithNoTimeLeft) {
    struct Case {
        const char* name;
        double left;
        std::vector<std::string> shown;  // one text per tick, the last one ripens
    };
    // A tick ripens the plot when one second or less is left. With 2.5 s the ticks meet 2.5, 1.5
    // and 0.5 and show 2, 1 and 0, so the third one ripens. Exactly one second ripens on the first
    // tick with 00:00:01 still showing, and a time in the past shows as zero.
    const Case cases[] = {
        {"one second", 1, {"00:00:01"}},
        {"a fraction of a second over", 2.5, {"00:00:02", "00:00:01", "00:00:00"}},
        {"already due", -5, {"00:00:00"}},
        {"far in the past", -1e15, {"00:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        storePlot(4, true, 3, false, kNow + c.left);
        FarmShop* shop = openCountdown(3, 4);
        for (size_t tick = 0; tick < c.shown.size(); ++tick) {
            // The first tick happens as the page opens, so no frames run before it. Later ones
            // come a second apart.
            if (tick > 0) step(60);
            EXPECT_EQ(shop->timerLabel->getString(), c.shown[tick]) << tick;
            EXPECT_EQ(ripeStored(4), tick + 1 == c.shown.size()) << tick;
        }
        EXPECT_EQ(object(53)->getFileName(), "orange_plant_3.png");
        // The timer must end with the ripening, since the popup stays open for another half second
        // and would otherwise go on ticking.
        EXPECT_FALSE(shop->isScheduled("timerCount"));
        step(31);
        EXPECT_EQ(farmShop(), nullptr);
    }
}

TEST_F(FarmPopup, PayingOnTheCountdownRipensAtOnceAndTheNextTapHarvests) {
    // Exactly the orange's ripening price, so the purse must end at 0.
    setCoins(25);
    storePlot(3, true, 3, false, kNow + 2000);
    buildMap();
    dispatch(5);
    FarmShop* shop = farmShop();
    ASSERT_NE(shop, nullptr);
    tapOn(shop->buyButtons[3]);
    EXPECT_EQ(NativeInterface::GetCoins(), 0);
    EXPECT_EQ(store().persistedValue("TimeOfFarm3").value_or(""), "0");
    // No frame is stepped after the tap: paying ripens the plot directly and does not wait for the
    // map's check to notice the cleared time.
    EXPECT_TRUE(ripeStored(3));
    EXPECT_EQ(object(5)->getFileName(), "orange_plant_3.png");
    step(31);
    EXPECT_EQ(farmShop(), nullptr);
    // The plot is ripe now, so the same tap that opened the countdown harvests instead, and no
    // popup may appear.
    dispatch(5);
    EXPECT_EQ(farmShop(), nullptr);
    EXPECT_EQ(foodCounter[51], 3);
    EXPECT_FALSE(seededStored(3));
}

TEST_F(FarmPopup, CloseButtonBuysNothing) {
    setCoins(100);
    buildMap();
    dispatch(14);
    FarmShop* shop = farmShop();
    tapOn(shop->closeMenu->getChildrenRef().at(0));
    // Closing by the button takes about 0.3 s, 18 frames, so the popup is still there after 17 and
    // gone after 19. That is quicker than the half second after a purchase.
    step(17);
    EXPECT_EQ(farmShop(), shop);
    step(2);
    EXPECT_EQ(farmShop(), nullptr);
    EXPECT_EQ(NativeInterface::GetCoins(), 100);
    EXPECT_FALSE(seededStored(1));
}

TEST_F(FarmPopup, PagesOfNoTypeKindOrPlotShowNothing) {
    buildMap(false);
    FarmShop* shop = FarmShop::create();
    map->addChild(shop, kTopPopupZOrder, kPopupTag);
    // Each call has one bad argument: a page type that does not exist, a plot past the last, a
    // kind of 0 and a plot of 0. All must be refused before anything is built, leaving both pages
    // hidden and no buttons.
    shop->addFarm(3, 1);
    shop->addFarm(1, 8);
    shop->addFarmComplition(0, 1);
    shop->addFarmComplition(2, 0);
    EXPECT_EQ(shop->seedPage->getScale(), 0);
    EXPECT_EQ(shop->timerPage->getScale(), 0);
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(shop->buyButtons[kind], nullptr);
    EXPECT_TRUE(logged("farm popup: no seed page 3 for plot 1"));
    EXPECT_TRUE(logged("farm popup: no countdown of kind 0 for plot 1"));
}

}  // namespace
