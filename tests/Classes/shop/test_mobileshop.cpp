// The phone shop over the town map: what stands raised at opening, trying
// phones and ringtones, the previews, and stored choices out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "shop/MobileShop.h"
#include "shop/OutOfCoinPopUp.h"

using namespace eng;

namespace {

// Tests start from a save in which phone 1 and ringtone 1 are owned and chosen. Each test calls
// open() before anything else that touches the shop, since open() shows the map, hangs the shop on
// it and fills the map field.
class PhoneShop : public shop_test::ShopFixture {
protected:
    void SetUp() override {
        // The four values go in before open() creates the shop. A test that needs another save
        // overwrites them between SetUp and open(), as the out-of-range test does.
        ShopFixture::SetUp();
        auto& store = UserDefault::getInstance();
        store.setBoolForKey(StoreKeys::isMobile(1), true);
        store.setBoolForKey(StoreKeys::isMusic(1), true);
        store.setIntegerForKey(StoreKeys::kMobile, 1);
        store.setIntegerForKey(StoreKeys::kMusic, 1);
    }

    MobileShop* open() {
        map = showScreen(ScreenKind::LavelScreen);
        // Set to true here so that the close test can see the home button turn it back to false.
        PlayExpressionSound = true;
        auto* shop = MobileShop::create();
        // The tag is how tests tell whether the shop is still open: once it has closed, the map
        // has no child under kPopupTag.
        map->addChild(shop, kPopupZOrder, kPopupTag);
        step(1);
        return shop;
    }
    void press(const Node* node) {
        tapOn(node);
        // At 60 frames a second the raise takes 18 frames, so 20 leave two to spare and positions
        // can be compared exactly.
        step(20);  // the 0.3 s raise is over
    }
    int count(const std::string& line) const {
        const auto s = sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), line));
    }

    // Null until open() has run.
    PanelScreen* map = nullptr;
};

TEST_F(PhoneShop, NewGameShowsPhoneOneAndRingtoneOneRaised) {
    MobileShop* shop = open();
    // A raised phone stands 20 above a resting one: 527.084 + 20 = 547.084.
    EXPECT_FLOAT_EQ(shop->getPhone(1)->getPositionY(), 547.084f);
    EXPECT_FLOAT_EQ(shop->getPhone(2)->getPositionY(), 527.084f);
    EXPECT_FLOAT_EQ(shop->getRingtone(1)->getPositionY(), 308.0f);
    // The tag carries the state. Phone n rests with tag n and ringtone n with 5 + n, and raising
    // adds 10, so phone 1 has 11, ringtone 1 has 6 + 10 = 16 and the resting ringtone 2 has 7.
    EXPECT_EQ(shop->getPhone(1)->getTag(), 11);
    EXPECT_EQ(shop->getRingtone(1)->getTag(), 16);
    EXPECT_EQ(shop->getRingtone(2)->getTag(), 7);
    EXPECT_FLOAT_EQ(shop->getPhoneShadow(1)->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(shop->getRingtoneShadow(1)->getScale(), 0.85f);
    EXPECT_TRUE(shop->getMarker()->isVisible());
    EXPECT_TRUE(shop->getNameLabel()->isVisible());
    // Both rows share one name label. With a phone and a ringtone raised at opening, it names the
    // ringtone.
    EXPECT_EQ(shop->getNameLabel()->getString(), "Ringtone 1");
    EXPECT_FALSE(shop->getBuyButton()->isVisible());
    EXPECT_FLOAT_EQ(shop->chrome().background->getScaleX(), 1.25f);
}

TEST_F(PhoneShop, BuyButtonBeforeAnyTryDoesNothing) {
    MobileShop* shop = open();
    shop_test::setCoins(1000);
    // The flush count would give away a save even if it wrote back the same values, which the coin
    // check alone would miss.
    const int flushes = UserDefault::getInstance().getFlushCount();
    press(shop->getBuyButton());
    EXPECT_EQ(shop_test::coins(), 1000);
    EXPECT_EQ(shop->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(UserDefault::getInstance().getFlushCount(), flushes);
    EXPECT_EQ(shop->mode(), MobileShop::kNothingTried);
}

TEST_F(PhoneShop, TryingRaisesOneItemPerRowAndShowsItsState) {
    MobileShop* shop = open();
    press(shop->getPhone(4));
    // Heights after a tap are not those of the opening: raised is 548 instead of 547.084 and
    // lowered is 528 instead of 527.084. The two sets of numbers can't be swapped between tests.
    EXPECT_FLOAT_EQ(shop->getPhone(4)->getPositionY(), 548.0f);
    EXPECT_FLOAT_EQ(shop->getPhone(1)->getPositionY(), 528.0f);
    EXPECT_EQ(shop->getPhone(4)->getTag(), 14);
    EXPECT_EQ(shop->getPhone(1)->getTag(), 1);
    EXPECT_FLOAT_EQ(shop->getPhoneShadow(4)->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(shop->getPhoneShadow(1)->getScale(), 1.0f);
    EXPECT_EQ(shop->getNameLabel()->getString(), "Strawberry Red Phone");
    // The button's picture tells the state of the tried item: bg_display.png with a price for one
    // not owned, shop_on.png for the chosen one and shop_off.png for one that is owned but not
    // chosen.
    EXPECT_EQ(shop->getBuyButton()->getFileName(), "bg_display.png");
    EXPECT_TRUE(shop->getPriceLabel()->isVisible());
    EXPECT_EQ(shop->getPriceLabel()->getString(), "400");
    // The ringtone row is left as it was.
    EXPECT_FLOAT_EQ(shop->getRingtone(1)->getPositionY(), 308.0f);

    // A raised phone tapped again stays put; button and price are set again.
    shop->getPriceLabel()->setString("?");
    press(shop->getPhone(4));
    EXPECT_FLOAT_EQ(shop->getPhone(4)->getPositionY(), 548.0f);
    // Still 4 + 10 and not 24, so the second tap did not raise the phone again.
    EXPECT_EQ(shop->getPhone(4)->getTag(), 14);
    EXPECT_EQ(shop->getPriceLabel()->getString(), "400");

    press(shop->getPhone(1));
    EXPECT_EQ(shop->getBuyButton()->getFileName(), "shop_on.png");
    EXPECT_FALSE(shop->getPriceLabel()->isVisible());
    EXPECT_EQ(shop->getNameLabel()->getString(), "Classic Black Phone");
}

TEST_F(PhoneShop, BuyingARingtoneLeavesThePhoneAlone) {
    MobileShop* shop = open();
    // Exactly the price of ringtone 3, so a balance equal to the price must be enough and leaves
    // 0.
    shop_test::setCoins(250);
    press(shop->getRingtone(3));
    press(shop->getBuyButton());
    EXPECT_EQ(shop_test::coins(), 0);
    EXPECT_EQ(WhichMusic, 3);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(StoreKeys::kMusic), 3);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(StoreKeys::kMobile), 1);
    EXPECT_EQ(shop->getBuyButton()->getFileName(), "shop_on.png");
    EXPECT_FALSE(shop->getPriceLabel()->isVisible());
    // Owned now, ringtone 1 shows "off" until chosen again.
    press(shop->getRingtone(1));
    EXPECT_EQ(shop->getBuyButton()->getFileName(), "shop_off.png");
    // With 0 coins left, this passes only if choosing an owned ringtone costs nothing.
    press(shop->getBuyButton());
    EXPECT_EQ(WhichMusic, 1);
    EXPECT_EQ(shop_test::coins(), 0);
}

TEST_F(PhoneShop, OnlyTheLastPreviewPlaysAndTheCloseLetsItFinish) {
    FountainSound = 9999;  // an id no preview gets
    MobileShop* shop = open();
    tapOn(shop->getRingtone(2));
    tapOn(shop->getRingtone(4));
    tapOn(shop->getRingtone(5));
    // The map below stops its off-screen fountain loop every frame; that is
    // not the shop's doing.
    const std::string fountainStop = "effect stop " + std::to_string(FountainSound);
    const auto all = sounds();
    std::vector<std::string> previews;
    for (const std::string& s : all)
        if (s != fountainStop && (s.find("mobile_ringtone") != std::string::npos || s.rfind("effect stop", 0) == 0))
            previews.push_back(s);
    // Each tap stops the preview before it.
    ASSERT_GE(previews.size(), 6u);
    // The list is read from its end: play 5, a stop, play 4. The check for six entries above also
    // keeps the unsigned size() - 3 from wrapping.
    EXPECT_NE(previews[previews.size() - 1].find("mobile_ringtone_5.mp3"), std::string::npos);
    EXPECT_EQ(previews[previews.size() - 2].rfind("effect stop", 0), 0u);
    EXPECT_NE(previews[previews.size() - 3].find("mobile_ringtone_4.mp3"), std::string::npos);

    // The length of the log before the close, so that the loop below looks only at what the close
    // itself added.
    const size_t before = sounds().size();
    press(shop->chrome().home);
    EXPECT_EQ(map->getChildByTag(kPopupTag), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    for (size_t i = before; i < sounds().size(); ++i)
        if (sounds()[i] != fountainStop) {
            // rfind with position 0 matches only at the start of the line, so this fails on any
            // stop but the fountain's and ringtone 5 is left to play out.
            EXPECT_EQ(sounds()[i].rfind("effect stop", 0), std::string::npos);
        }
}

TEST_F(PhoneShop, ShortOfCoinsOpensThePopupOnTheShop) {
    MobileShop* shop = open();
    shop_test::setCoins(99);
    press(shop->getPhone(2));
    press(shop->getBuyButton());
    auto* popup = dynamic_cast<OutOfCoinPopUp*>(shop->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    // The popup is a child of the shop, under the same tag the shop has on the map. The two don't
    // clash because their parents differ.
    EXPECT_EQ(popup->getLocalZOrder(), 5000);
    // The shop ignores taps while it is up.
    press(shop->getPhone(3));
    // The label still names phone 2, so the tap on phone 3 never reached the shop.
    EXPECT_EQ(shop->getNameLabel()->getString(), "Emerald Green Phone");
}

TEST_F(PhoneShop, StoredChoiceOutOfRangeRaisesNothing) {
    UserDefault::getInstance().setIntegerForKey(StoreKeys::kMobile, 9);
    UserDefault::getInstance().setIntegerForKey(StoreKeys::kMusic, -1);
    MobileShop* shop = open();
    for (int n = 1; n <= MobileShop::kItems; ++n) {
        // Plain tags without the added 10 mean that no item in either row is raised.
        EXPECT_EQ(shop->getPhone(n)->getTag(), n);
        EXPECT_EQ(shop->getRingtone(n)->getTag(), 5 + n);
    }
    EXPECT_FALSE(shop->getMarker()->isVisible());
    EXPECT_FALSE(shop->getNameLabel()->isVisible());
    EXPECT_TRUE(logged("Mobile 9"));
    EXPECT_TRUE(logged("Music -1"));
    // The bad value is reported in the log but stays in the store; opening the shop does not
    // replace it with a valid choice.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(StoreKeys::kMobile), 9);
}

}  // namespace
