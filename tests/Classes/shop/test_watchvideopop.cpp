// The rewarded-video popup on the ad stand-in: which network it shows, when
// it pays (once, on a close), and that no callback reaches it after it has
// paid or left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "shop/ShopScreenCoin.h"
#include "shop/WatchvideoPop.h"

using namespace eng;
using platform::Ads;

namespace {

// The tests act as the ad networks: they mark ads as ready, fire events, and compare the coins,
// the recorded platform calls and the two listener slots. SetUp opens the coin shop, sets 10 coins
// and taps the video button, so a test starts on the offer panel and a paid reward shows as 60.
// The popup is held by an extra retain, which lets a test examine it after it has left the shop.
// Tests that go round twice give that retain back, clear the pointer and open a new popup
// themselves.
constexpr const char* kName = WatchvideoPop::kAdMobName;
constexpr const char* kLocation = WatchvideoPop::kChartboostLocation;

class VideoPopup : public shop_test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        shop = openPage<ShopScreenCoin>(ScreenKind::KitchenRoom, MainShopScreen::kCoinShop);
        shop_test::setCoins(10);
        tapOn(shop->getVideoButton());
        popup = dynamic_cast<WatchvideoPop*>(shop->getChildByTag(kPopupTag));
        ASSERT_NE(popup, nullptr);
        popup->retain();  // to look at it after it has left
    }
    void TearDown() override {
        // Gives back the retain of SetUp. A test that has already released the popup leaves the
        // pointer null, so it is not released twice.
        if (popup) popup->release();
        ShopFixture::TearDown();
    }

    void watch() { tapOn(popup->getWatchButton()); }
    // A callback of the network, then the frame it arrives in and the reward
    // panel's moment.
    void admob(Ads::AdMobEvent e, const std::string& name = kName) {
        Ads::fireAdMob(e, name);
        step(1);
    }
    void chartboost(Ads::ChartboostEvent e, const std::string& location = kLocation) {
        Ads::fireChartboost(e, location);
        step(1);
    }
    // Matches whole strings over all recorded calls, so "admob cache other" does not count as a
    // cache of "gameover". The count is a running total, hence the before-and-after comparisons in
    // the tests.
    int count(const std::string& call) const {
        const auto c = calls();
        return static_cast<int>(std::count(c.begin(), c.end(), call));
    }
    // Reads the popup after it may have left its parent, which is valid only while the test still
    // holds its retain.
    bool gone() const { return popup->getParent() == nullptr; }

    ShopScreenCoin* shop = nullptr;
    WatchvideoPop* popup = nullptr;
};

TEST_F(VideoPopup, NoAdReadyAsksForOneAgainAndKeepsTheOffer) {
    EXPECT_EQ(count("admob cache gameover"), 1);  // on entering the scene
    watch();
    // The first request came on entering the scene; the tap without a ready ad adds the second.
    EXPECT_EQ(count("admob cache gameover"), 2);
    EXPECT_TRUE(logged("ads Not avaliable"));
    EXPECT_EQ(popup->getOfferPanel()->getPosition(), Vec2::ZERO);
    EXPECT_EQ(count("admob show gameover"), 0);

    Ads::setAdMobAvailable(kName, true);
    watch();
    EXPECT_EQ(count("admob show gameover"), 1);
    // A panel is put away by moving it far off and shown at the origin, so its position tells
    // which one is up.
    EXPECT_EQ(popup->getOfferPanel()->getPosition(), Vec2(10000, 10000));
    // Showing the ad pays nothing yet; the reward waits for the close.
    EXPECT_EQ(shop_test::coins(), 10);
}

TEST_F(VideoPopup, ChartboostIsShownWhenReadyEvenWithAnAdMobAd) {
    // Both networks have an ad, so the result shows a preference and not just which one was ready.
    Ads::setAdMobAvailable(kName, true);
    Ads::setChartboostAvailable(kLocation, true);
    watch();
    EXPECT_EQ(count("chartboost show Default"), 1);
    EXPECT_EQ(count("admob show gameover"), 0);
}

TEST_F(VideoPopup, AClosePaysFiftyOnceStartsTheCountdownAndLeaves) {
    struct Case {
        const char* name;
        bool admobPays;
    };
    for (Case c : {Case{"chartboost", false}, Case{"admob", true}}) {
        SCOPED_TRACE(c.name);
        if (!popup) {
            // In the second round the countdown started by the first reward is already running,
            // and the button must open the popup all the same.
            tapOn(shop->getVideoButton());
            popup = dynamic_cast<WatchvideoPop*>(shop->getChildByTag(kPopupTag));
            ASSERT_NE(popup, nullptr);
            popup->retain();
        }
        shop_test::setCoins(10);
        // Exactly one network has an ad in each round, which decides whose close is tested.
        Ads::setAdMobAvailable(kName, c.admobPays);
        Ads::setChartboostAvailable(kLocation, !c.admobPays);
        watch();
        // Taken after the watch tap, so only the close can change it: an AdMob dismissal loads the
        // next ad, a Chartboost close leaves AdMob alone.
        const int cachesBefore = count("admob cache gameover");
        if (c.admobPays) admob(Ads::AdMobEvent::Dismissed);
        else chartboost(Ads::ChartboostEvent::Closed, "SomewhereElse");  // any location pays
        EXPECT_EQ(shop_test::coins(), 60);
        EXPECT_EQ(popup->getRewardPanel()->getPosition(), Vec2::ZERO);
        EXPECT_EQ(shop->getCountdownLabel()->getString(), "12:00:00");
        EXPECT_EQ(count("admob cache gameover"), cachesBefore + (c.admobPays ? 1 : 0));
        // The reward lets go of both networks: a second close or a dismiss
        // by the other one in the reward panel's moment pays nothing.
        EXPECT_EQ(Ads::getAdMobListener(), nullptr);
        EXPECT_EQ(Ads::getChartboostListener(), nullptr);
        chartboost(Ads::ChartboostEvent::Closed);
        admob(Ads::AdMobEvent::Dismissed);
        EXPECT_EQ(shop_test::coins(), 60);
        // With one frame for each of the three callbacks fired since, the popup has had 21 frames
        // from the paying close to leave.
        step(18);
        EXPECT_TRUE(gone());
        popup->release();
        popup = nullptr;
    }
}

TEST_F(VideoPopup, OnlyTheGameoverAdsDismissPays) {
    Ads::setAdMobAvailable(kName, true);
    watch();
    admob(Ads::AdMobEvent::Dismissed, "other");
    for (auto e : {Ads::AdMobEvent::Received, Ads::AdMobEvent::WillPresent, Ads::AdMobEvent::WillDismiss,
                   Ads::AdMobEvent::WillLeaveApplication})
        admob(e);
    // Chartboost's Dismissed and Reward events are among those that must not pay; only Closed
    // does.
    for (auto e : {Ads::ChartboostEvent::Cached, Ads::ChartboostEvent::Displayed, Ads::ChartboostEvent::Dismissed,
                   Ads::ChartboostEvent::Clicked, Ads::ChartboostEvent::Reward})
        chartboost(e);
    EXPECT_EQ(shop_test::coins(), 10);
    EXPECT_FALSE(gone());
    EXPECT_FALSE(shop->isCountingDown());

    // A failed load asks for the same ad again.
    const int caches = count("admob cache other");
    // The name comes from the callback, not from the popup's own ad: "other" fails, so "other" is
    // requested again.
    admob(Ads::AdMobEvent::FailedToReceive, "other");
    EXPECT_EQ(count("admob cache other"), caches + 1);
}

TEST_F(VideoPopup, NoCallbackAfterItLeft) {
    // By its own close, and with the frame that closes around it.
    for (const char* way : {"offer close", "frame close"}) {
        SCOPED_TRACE(way);
        if (!popup) {
            shop = openPage<ShopScreenCoin>(ScreenKind::KitchenRoom, MainShopScreen::kCoinShop);
            tapOn(shop->getVideoButton());
            popup = dynamic_cast<WatchvideoPop*>(shop->getChildByTag(kPopupTag));
            ASSERT_NE(popup, nullptr);
            popup->retain();
        }
        if (std::string(way) == "offer close") {
            tapOn(popup->getOfferCloseButton());
        } else {
            // The frame picks its action by the sender's tag, so a bare node with tag 0 is enough
            // to make it close, taking the coin shop and the popup with it.
            Node home;
            home.setTag(0);
            dynamic_cast<MainShopScreen*>(shop->getParent())->buttonAction(&home);
        }
        step(13);
        ASSERT_TRUE(gone());
        EXPECT_EQ(Ads::getAdMobListener(), nullptr);
        EXPECT_EQ(Ads::getChartboostListener(), nullptr);
        // Both paying events are fired with no listener left, so the balance must stay at 10.
        admob(Ads::AdMobEvent::Dismissed);
        chartboost(Ads::ChartboostEvent::Closed);
        EXPECT_EQ(shop_test::coins(), 10);
        popup->release();
        popup = nullptr;
    }
}

}  // namespace
