#pragma once
// The ad plug-in: full-screen and rewarded placements, the banner, and the
// two video networks (AdMob ads by name, Chartboost ads by location) with
// their listeners. On Linux nothing is shown; every call is recorded and
// tests decide availability and fire the networks' callbacks.
//
// Callbacks reach a listener at the start of the next frame (engine thread),
// never inside the call that caused them, and never after that listener has
// been removed or replaced.
#include <map>
#include <set>
#include <string>
#include <utility>

namespace platform {

class AdMobListener {
public:
    virtual ~AdMobListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) { (void)name; }
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& error) {
        (void)name, (void)error;
    }
    virtual void adViewWillPresentScreen(const std::string& name) { (void)name; }
    virtual void adViewDidDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillLeaveApplication(const std::string& name) { (void)name; }
};

class ChartboostListener {
public:
    virtual ~ChartboostListener() = default;
    virtual void onChartboostCached(const std::string& location) { (void)location; }
    virtual bool onChartboostShouldDisplay(const std::string& location) { (void)location; return true; }
    virtual void onChartboostDisplay(const std::string& location) { (void)location; }
    virtual void onChartboostDismiss(const std::string& location) { (void)location; }
    virtual void onChartboostClose(const std::string& location) { (void)location; }
    virtual void onChartboostClick(const std::string& location) { (void)location; }
    virtual void onChartboostReward(const std::string& location, int reward) { (void)location, (void)reward; }
    virtual void onChartboostFailedToLoad(const std::string& location, int error) { (void)location, (void)error; }
    virtual void onChartboostFailToRecordClick(const std::string& location, int error) {
        (void)location, (void)error;
    }
    virtual void onChartboostConfirmation() {}
    virtual void onChartboostCompleteStore() {}
};

class Ads {
public:
    static constexpr const char* kFullScreenPlacement = "placement-full-screen";
    static constexpr const char* kRewardedPlacement = "placement-rewarded";

    static void init();
    static void showFullScreen(const std::string& placement);
    static void showVideo(const std::string& placement);
    static void showBanner(const std::string& adUnit, const std::string& zone);
    static void hideBanner(const std::string& adUnit, const std::string& zone);
    static bool isBannerShown(const std::string& adUnit, const std::string& zone);
    static bool isInitialized();

    // --- AdMob video ads, by name ---
    static void setAdMobListener(AdMobListener* listener);
    static void removeAdMobListener();
    static AdMobListener* getAdMobListener();
    static bool isAdMobAvailable(const std::string& name);
    static void showAdMob(const std::string& name);
    static void cacheAdMob(const std::string& name);

    // --- Chartboost video ads, by location ---
    static void setChartboostListener(ChartboostListener* listener);
    static void removeChartboostListener();
    static ChartboostListener* getChartboostListener();
    static bool isChartboostAvailable(const std::string& location);
    static void showChartboost(const std::string& location);
    static void cacheChartboost(const std::string& location);

    // --- test hooks ---
    enum class AdMobEvent { Received, FailedToReceive, WillPresent, WillDismiss, Dismissed, WillLeaveApplication };
    enum class ChartboostEvent {
        Cached, ShouldDisplay, Displayed, Dismissed, Closed, Clicked, Reward, FailedToLoad, FailedToRecordClick,
        Confirmation, CompleteStore
    };
    static void setAdMobAvailable(const std::string& name, bool available);
    static void setChartboostAvailable(const std::string& location, bool available);
    // Queued for the listener that is set now; dropped if it is gone by then.
    static void fireAdMob(AdMobEvent event, const std::string& name, const std::string& error = "");
    static void fireChartboost(ChartboostEvent event, const std::string& location, int value = 0);
    // When on, showing an available video ad plays it through: present and
    // dismiss (AdMob) or display and close (Chartboost) follow in the next frame.
    static void setAutoComplete(bool on);
    // Nothing initialised, no banner, no ads available, no listeners.
    static void reset();
};

}  // namespace platform
