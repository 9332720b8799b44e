// Every button of the shops lies inside the 1024 x 768 design space on the
// screens that open them (the rooms and the map scale themselves by 0.85
// about the centre on wide screens, which brings the HUD shifted out by
// 2·I5Width back in), and a tap where the player sees it works.
#include <gtest/gtest.h>

#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"
#include "shop/Clothes.h"
#include "shop/FourtuneWheel.h"
#include "shop/MobileShop.h"
#include "shop/OutOfCoinPopUp.h"
#include "shop/ShopBottle.h"
#include "shop/ShopFood.h"
#include "shop/ShopScreenCoin.h"
#include "shop/WatchvideoPop.h"

using namespace eng;
using platform::Ads;

namespace {

class ShopButtons : public shop_test::ShopFixture {
protected:
    // Inside the design space, then tapped where it shows.
    void press(const Node* button, const char* what) {
        // A failed ASSERT leaves only this helper, which has to return void for that; the calling
        // test runs on.
        ASSERT_NE(button, nullptr) << what;
        // Measured before the tap, because the tap may move the button or remove it together with
        // its popup.
        const Rect box = shop_test::worldBox(button);
        EXPECT_TRUE(shop_test::insideDesignSpace(box))
            << what << " at " << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
            << box.size.height;
        tapOn(button);
        settle();
    }
};

TEST_F(ShopButtons, PanelShopButtonOpensTheFrameOnEveryScreenAndItsHomeClosesIt) {
    for (ScreenKind kind : {ScreenKind::BathRoom, ScreenKind::KitchenRoom, ScreenKind::LivingroomView,
                            ScreenKind::BedRoomView, ScreenKind::LavelScreen}) {
        SCOPED_TRACE(roomIdOf(kind));
        PanelScreen* screen = showScreen(kind);
        press(screen->statusPanel->buttons[8], "panel shop button");
        // Opened from the panel, the frame hangs on the status panel and not on the screen, so
        // both lookups in this test go through statusPanel.
        auto* frame = dynamic_cast<MainShopScreen*>(screen->statusPanel->getChildByTag(kPopupTag));
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(dynamic_cast<Clothes*>(frame->getSubShop()), nullptr);
        press(frame->chrome().home, "home");
        EXPECT_EQ(screen->statusPanel->getChildByTag(kPopupTag), nullptr);
    }
}

TEST_F(ShopButtons, FrameTabsAndPages) {
    PanelScreen* kitchen = showScreen(ScreenKind::KitchenRoom);
    MainShopScreen* frame = openFrame(kitchen, MainShopScreen::kFoodShop);
    // Enough for every purchase below. Running short would open the out-of-coins popup over the
    // shelf and the later taps would miss.
    shop_test::setCoins(100000);

    // Food: every page of the shelf, scrolled into view.
    auto* food = dynamic_cast<ShopFood*>(frame->getSubShop());
    ASSERT_NE(food, nullptr);
    for (int page = 0; page < 4; ++page) {
        // A page is 960 wide and holds 15 foods: page 2 scrolls to -1920 and shows foods 31 to 45.
        food->getScrollView()->setInnerContainerPosition(Vec2(-960.0f * page, 0));
        for (int n = page * 15 + 1; n <= page * 15 + 15; ++n) press(food->getButton(n), "food");
    }
    // Exactly 1 each means that every tap bought its own food once and none landed on a neighbour.
    for (int n = 1; n <= ShopFood::kFoods; ++n) EXPECT_EQ(foodCounter[n], 1) << n;

    press(frame->getTab(MainShopScreen::kPotionShop), "potions tab");
    auto* potions = dynamic_cast<ShopBottle*>(frame->getSubShop());
    ASSERT_NE(potions, nullptr);
    step(31);
    for (int k = 1; k <= ShopBottle::kPotions; ++k) press(potions->getPotion(k), "potion");
    for (int k = 1; k <= ShopBottle::kPotions; ++k) EXPECT_EQ(bottleCounter[k], 1) << k;

    press(frame->getTab(MainShopScreen::kCoinShop), "coins tab");
    auto* coinShop = dynamic_cast<ShopScreenCoin*>(frame->getSubShop());
    ASSERT_NE(coinShop, nullptr);
    step(31);
    press(coinShop->getVideoButton(), "free video");
    auto* video = dynamic_cast<WatchvideoPop*>(coinShop->getChildByTag(kPopupTag));
    ASSERT_NE(video, nullptr);
    press(video->getOfferCloseButton(), "offer close");
    EXPECT_EQ(coinShop->getChildByTag(kPopupTag), nullptr);
    press(coinShop->getVideoButton(), "free video");
    video = dynamic_cast<WatchvideoPop*>(coinShop->getChildByTag(kPopupTag));
    ASSERT_NE(video, nullptr);
    // The ad has to be available before the watch button is tapped.
    Ads::setChartboostAvailable(WatchvideoPop::kChartboostLocation, true);
    press(video->getWatchButton(), "watch");
    // The offer is not removed but moved far outside the 1024 x 768 space, which leaves the popup
    // to the reward part.
    EXPECT_EQ(video->getOfferPanel()->getPosition(), Vec2(10000, 10000));
    // No real ad runs, so the test itself reports its end. Only after that is the reward's close
    // button pressed.
    Ads::fireChartboost(Ads::ChartboostEvent::Closed, WatchvideoPop::kChartboostLocation);
    step(1);
    press(video->getRewardCloseButton(), "reward close");
    EXPECT_EQ(coinShop->getChildByTag(kPopupTag), nullptr);

    press(frame->getTab(MainShopScreen::kWardrobe), "wardrobe tab");
    auto* wardrobe = dynamic_cast<Clothes*>(frame->getSubShop());
    ASSERT_NE(wardrobe, nullptr);
    step(31);
    struct Shelf {
        Clothes::Kind kind;
        int pictures;
    };
    for (Shelf shelf : {Shelf{Clothes::kCat, 11}, Shelf{Clothes::kEye, 10}, Shelf{Clothes::kDress, 30}}) {
        press(wardrobe->getCategoryButton(shelf.kind), "category");
        // Stops the test if the category did not open, since all the taps below would then go to
        // the wrong shelf.
        ASSERT_EQ(wardrobe->shownKind(), shelf.kind);
        for (int n = 1; n <= shelf.pictures; ++n) {
            // Turns the page only when picture n is hidden, so the loop needs no page size and
            // follows the shelf in order.
            if (!wardrobe->getItem(shelf.kind, n)->isVisible()) press(wardrobe->getNextButton(), "next");
            press(wardrobe->getItem(shelf.kind, n), "item");
            EXPECT_EQ(wardrobe->tried(shelf.kind), n);
        }
        // The loop leaves the last picture tried, so this button acts on cat 11, eye 10 and dress
        // 30 in turn.
        press(wardrobe->getPriceButton(), "price button");
        // Back to the categories, where the next round finds its button.
        press(wardrobe->getBackButton(), "back");
    }
    // Dress 30 was the last one tried and paid for, and trying and leaving the shelf has not
    // undone it.
    EXPECT_EQ(TopNo, 30);
    press(wardrobe->getUndressButton(), "undress");
    EXPECT_EQ(TopNo, 0);

    press(frame->getTab(MainShopScreen::kCloseTab), "close tab");
    // Here the frame was opened on the kitchen itself, so that is where it must be gone from.
    EXPECT_EQ(kitchen->getChildByTag(kPopupTag), nullptr);
}

TEST_F(ShopButtons, OutOfCoinsPopupAndTheStandAloneCoinShop) {
    auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
    // With no coins the first food tapped opens the popup instead of being bought.
    shop_test::setCoins(0);
    press(food->getButton(1), "food");
    auto* popup = dynamic_cast<OutOfCoinPopUp*>(food->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    press(popup->getCloseButton(), "popup close");
    EXPECT_EQ(food->getChildByTag(kPopupTag), nullptr);

    press(food->getButton(1), "food");
    popup = dynamic_cast<OutOfCoinPopUp*>(food->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    press(popup->getBuyButton(), "popup buy");
    // The coin shop stands on the food page under the popup's old tag, so the same lookup now
    // finds another type.
    auto* coinShop = dynamic_cast<ShopScreenCoin*>(food->getChildByTag(kPopupTag));
    ASSERT_NE(coinShop, nullptr);
    ASSERT_TRUE(coinShop->isStandAlone());
    press(coinShop->getVideoButton(), "free video");
    ASSERT_NE(coinShop->getChildByTag(kPopupTag), nullptr);
    press(dynamic_cast<WatchvideoPop*>(coinShop->getChildByTag(kPopupTag))->getOfferCloseButton(), "offer close");
    press(coinShop->chrome().home, "stand-alone home");
    EXPECT_EQ(food->getChildByTag(kPopupTag), nullptr);
    // The popup's buy button set this to true; closing the stand-alone shop by its home button
    // must clear it again.
    EXPECT_FALSE(isOpenFromMinigame);
}

TEST_F(ShopButtons, PhoneShopOverTheMap) {
    // The first phone and ringtone are owned from the first run.
    UserDefault::getInstance().setBoolForKey(StoreKeys::isMobile(1), true);
    UserDefault::getInstance().setBoolForKey(StoreKeys::isMusic(1), true);
    PanelScreen* map = showScreen(ScreenKind::LavelScreen);
    auto* phones = MobileShop::create();
    map->addChild(phones, kPopupZOrder, kPopupTag);
    shop_test::setCoins(100000);
    step(1);
    for (int n = 1; n <= MobileShop::kItems; ++n) {
        press(phones->getPhone(n), "phone");
        // The button acts on the item tried last, so each phone and ringtone is tapped just before
        // it. For n = 1 both are owned already and the button only keeps them chosen.
        press(phones->getBuyButton(), "buy");
        EXPECT_EQ(WhichMobile, n);
        press(phones->getRingtone(n), "ringtone");
        press(phones->getBuyButton(), "buy");
        EXPECT_EQ(WhichMusic, n);
    }
    press(phones->chrome().home, "home");
    EXPECT_EQ(map->getChildByTag(kPopupTag), nullptr);
}

TEST_F(ShopButtons, FortuneWheelOverTheLivingRoom) {
    PanelScreen* living = showScreen(ScreenKind::LivingroomView);
    // Queued before the wheel is made, so that the result is settled by the time it draws.
    RandomSource::getInstance().queueArc4(0u);  // 12 steps: "Spin Again"
    auto* wheel = new FourtuneWheel();
    ASSERT_TRUE(wheel->init());
    wheel->autorelease();
    living->addChild(wheel, kHighPopupZOrder, kPopupTag);
    // The wheel turns without a tap. Six seconds at 60 frames are 360, and two more let the result
    // appear.
    step(6 * 60 + 2);
    ASSERT_TRUE(wheel->canSpinAgain());
    // The result label is itself the button for the free spin.
    press(wheel->getResultLabel(), "result");
    EXPECT_TRUE(wheel->isSpinning());
    // Pressed while the wheel is turning again: closing must work in mid-spin too.
    press(wheel->getCloseButton(), "close");
    EXPECT_EQ(living->getChildByTag(kPopupTag), nullptr);
}

}  // namespace
