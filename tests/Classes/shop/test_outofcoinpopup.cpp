// Where the out-of-coins popup's buy button leads, by the popup's parent and
// isOpenFromMinigame, and that its close changes nothing.
#include <gtest/gtest.h>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "shop/OutOfCoinPopUp.h"
#include "shop/ShopFood.h"
#include "shop/ShopScreenCoin.h"

using namespace eng;

namespace {

class OutOfCoins : public shop_test::ShopFixture {
protected:
    OutOfCoinPopUp* openOn(Node* parent) {
        OutOfCoinPopUp* popup = OutOfCoinPopUp::openOn(parent, kPopupZOrder);
        // One frame passes before the test taps the popup's buttons.
        step(1);
        return popup;
    }
};

TEST_F(OutOfCoins, OverTheFarmPopupTheFrameOpensOnItsCoinsTab) {
    PanelScreen* map = showScreen(ScreenKind::LavelScreen);
    // A plain Layer is enough to play the farm popup because it bears the name kFarmShopName. The
    // ShopFood parent in the next test gets the coin shop alone, without the frame.
    Layer* farm = Layer::create();
    farm->setName(kFarmShopName);
    map->addChild(farm, kTopPopupZOrder, kPopupTag);
    OutOfCoinPopUp* popup = openOn(farm);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), kPopupTag);
    tapOn(popup->getBuyButton());

    // The frame takes over the tag the popup had on the same parent, so the cast also proves that
    // the popup is no longer the one found there.
    auto* frame = dynamic_cast<MainShopScreen*>(farm->getChildByTag(kPopupTag));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), kPopupZOrder);
    EXPECT_NE(dynamic_cast<ShopScreenCoin*>(frame->getSubShop()), nullptr);
    EXPECT_EQ(frame->cameFrom, MainShopScreen::kCoinShop);
    EXPECT_FALSE(isOpenFromMinigame);
    EXPECT_LT(frame->getScale(), 1.0f);  // scaling in over 0.3 s
    // 18 frames at 60 a second are the 0.3 s of the scaling.
    step(18);
    EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);
    EXPECT_EQ(farm->getChildrenCount(), 1u);  // the popup has gone
}

TEST_F(OutOfCoins, ElsewhereTheCoinShopStandsAlone) {
    struct Case {
        const char* name;
        bool flagBefore;  // set by the doctor-visit and skip-sleep popups
        bool scalesIn;
    };
    // The flag's value before the tap decides only whether the coin shop scales in. After the tap
    // it is true in both cases.
    for (Case c : {Case{"from a shelf", false, false}, Case{"from a mini-game popup", true, true}}) {
        SCOPED_TRACE(c.name);
        auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
        isOpenFromMinigame = c.flagBefore;
        OutOfCoinPopUp* popup = openOn(food);
        tapOn(popup->getBuyButton());
        auto* coins = dynamic_cast<ShopScreenCoin*>(food->getChildByTag(kPopupTag));
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->getLocalZOrder(), kPopupZOrder);
        EXPECT_TRUE(isOpenFromMinigame);
        EXPECT_TRUE(coins->isStandAlone());
        // Checked right after the tap: from a shelf the shop is at full size at once, from a
        // mini-game popup it is still below 1 and gets there within the 18 frames that follow.
        EXPECT_EQ(coins->getScale() < 1.0f, c.scalesIn);
        step(18);
        EXPECT_FLOAT_EQ(coins->getScale(), 1.0f);
    }
}

TEST_F(OutOfCoins, CloseOnlyRemovesThePopup) {
    auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
    shop_test::setCoins(1);
    // Set to true, with 1 coin, so that a close that reset either value would show.
    isOpenFromMinigame = true;
    OutOfCoinPopUp* popup = openOn(food);
    tapOn(popup->getCloseButton());
    EXPECT_EQ(food->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(shop_test::coins(), 1);
    EXPECT_TRUE(isOpenFromMinigame);
}

TEST_F(OutOfCoins, ButtonsAreDeadWhileSomethingIsOpenOnIt) {
    auto* food = openPage<ShopFood>(ScreenKind::KitchenRoom, MainShopScreen::kFoodShop);
    OutOfCoinPopUp* popup = openOn(food);
    // Any child under kPopupTag counts as something open on the popup, so an empty layer will do.
    popup->addChild(Layer::create(), 1, kPopupTag);
    tapOn(popup->getBuyButton());
    tapOn(popup->getCloseButton());
    // The same popup is still there, so the close button did not remove it and the buy button did
    // not put a coin shop in its place.
    EXPECT_EQ(food->getChildByTag(kPopupTag), popup);
    // A working buy button would have set this to true, as it does over a shelf in the test above.
    EXPECT_FALSE(isOpenFromMinigame);
}

}  // namespace
