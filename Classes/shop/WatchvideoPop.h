#pragma once
// The coin shop's offer of 50 coins for a video ad. The watch button shows a
// Chartboost ad when one is ready, else the AdMob ad "gameover"; the ad's
// close (or dismiss) pays, shows the reward panel a moment, starts the coin
// shop's countdown and leaves. With no ad ready the AdMob ad is asked for
// again and the offer stays.
//
// The popup talks to the two video networks of the ad plug-in directly, as
// their listener. It pays at most once, and from the reward on, or once it
// has left the scene, no callback of either network reaches it.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"
#include "platform/Ads.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class WatchvideoPop : public eng::Layer, public platform::AdMobListener, public platform::ChartboostListener {
public:
    static constexpr int kReward = 50;
    static constexpr const char* kAdMobName = "gameover";
    static constexpr const char* kChartboostLocation = "Default";

    static WatchvideoPop* create();
    ~WatchvideoPop() override;

    void onEnter() override;
    bool init() override;
    void onExit() override;

    // --- AdMob ---
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& error) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    // --- Chartboost ---
    void onChartboostClose(const std::string& location) override;

    // Watch, the offer's close and the reward panel's close.
    void menuVedioCallback(eng::Ref* sender);
    void menuHomeCallback(eng::Ref* sender);
    void menuWatchingHomeCallback(eng::Ref* sender);

    eng::Layer* getOfferPanel() const { return _offer; }
    eng::Layer* getRewardPanel() const { return _reward; }
    eng::MenuItemImage* getWatchButton() const { return _watch; }
    eng::MenuItemImage* getOfferCloseButton() const { return _offerClose; }
    eng::MenuItemImage* getRewardCloseButton() const { return _rewardClose; }
    bool hasPaid() const { return _paid; }

private:
    void pay();
    void close();
    void stopListening();

    eng::Size _window;
    eng::Vec2 _scale{1, 1};  // window / design, per axis
    eng::Layer* _offer = nullptr;
    eng::Layer* _reward = nullptr;
    eng::MenuItemImage* _watch = nullptr;
    eng::MenuItemImage* _offerClose = nullptr;
    eng::MenuItemImage* _rewardClose = nullptr;
    eng::Label* _offerCoins = nullptr;
    eng::Label* _rewardCoins = nullptr;
    bool _paid = false;
};
