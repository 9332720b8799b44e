/*
 * Answers the game's ad calls from one process-wide state: requests are recorded, and banners and
 * availability are looked up in sets. No ad network is contacted here. Listener events start in
 * the fire methods, called from outside or by the show methods when auto-complete is on, and are
 * handed to the engine thread. Each network has its own listener and generation counter, so a
 * change to one leaves the other's pending events alone.
 */
#include "platform/Ads.h"

#include <cstdint>

#include "engine/core/Director.h"
#include "platform/PlatformRecorder.h"

namespace platform {

namespace {

// The listeners are plain pointers that are not deleted here; an owner has to remove its listener
// before destroying it.
struct State {
    bool initialized = false;
    bool autoComplete = false;
    std::set<std::pair<std::string, std::string>> banners;
    std::set<std::string> admobAvailable, chartboostAvailable;
    AdMobListener* admob = nullptr;
    ChartboostListener* chartboost = nullptr;
    // Bumped on every listener change; a queued callback carries the value of
    // its time and is dropped when it no longer matches.
    uint64_t admobGeneration = 0, chartboostGeneration = 0;
};

State& state() {
    // Built on first use, so it is ready whenever the first call comes.
    static State s;
    return s;
}

void rec(const char* service, const char* op, std::vector<std::string> args = {}) {
    PlatformRecorder::getInstance().record(service, op, args);
}

// Everything is captured by value, as the callback may run after the caller's strings are gone. An
// event fired at generation 4 is dropped if the listener is removed first (5), even when the same
// listener is set again (6).
void deliverAdMob(Ads::AdMobEvent event, const std::string& name, const std::string& error) {
    uint64_t generation = state().admobGeneration;
    eng::Director::getInstance()->runOnEngineThread([event, name, error, generation] {
        auto& s = state();
        // The listener is looked up when the callback runs, not when the event was fired; with
        // none set, the event is lost.
        if (!s.admob || s.admobGeneration != generation) return;
        AdMobListener* l = s.admob;
        switch (event) {
            case Ads::AdMobEvent::Received: l->adViewDidReceiveAd(name); break;
            case Ads::AdMobEvent::FailedToReceive: l->adViewDidFailToReceiveAdWithError(name, error); break;
            case Ads::AdMobEvent::WillPresent: l->adViewWillPresentScreen(name); break;
            case Ads::AdMobEvent::WillDismiss: l->adViewWillDismissScreen(name); break;
            case Ads::AdMobEvent::Dismissed: l->adViewDidDismissScreen(name); break;
            case Ads::AdMobEvent::WillLeaveApplication: l->adViewWillLeaveApplication(name); break;
        }
    });
}

// Follows the AdMob rule with its own counter. The value reaches the listener for a reward and the
// two failures only; confirmation and store completion carry no location either.
void deliverChartboost(Ads::ChartboostEvent event, const std::string& location, int value) {
    uint64_t generation = state().chartboostGeneration;
    eng::Director::getInstance()->runOnEngineThread([event, location, value, generation] {
        auto& s = state();
        if (!s.chartboost || s.chartboostGeneration != generation) return;
        ChartboostListener* l = s.chartboost;
        switch (event) {
            case Ads::ChartboostEvent::Cached: l->onChartboostCached(location); break;
            case Ads::ChartboostEvent::ShouldDisplay: l->onChartboostShouldDisplay(location); break;
            case Ads::ChartboostEvent::Displayed: l->onChartboostDisplay(location); break;
            case Ads::ChartboostEvent::Dismissed: l->onChartboostDismiss(location); break;
            case Ads::ChartboostEvent::Closed: l->onChartboostClose(location); break;
            case Ads::ChartboostEvent::Clicked: l->onChartboostClick(location); break;
            case Ads::ChartboostEvent::Reward: l->onChartboostReward(location, value); break;
            case Ads::ChartboostEvent::FailedToLoad: l->onChartboostFailedToLoad(location, value); break;
            case Ads::ChartboostEvent::FailedToRecordClick: l->onChartboostFailToRecordClick(location, value); break;
            case Ads::ChartboostEvent::Confirmation: l->onChartboostConfirmation(); break;
            case Ads::ChartboostEvent::CompleteStore: l->onChartboostCompleteStore(); break;
        }
    });
}

}  // namespace

// Sets a flag for isInitialized() to report; the other methods work without it.
void Ads::init() {
    rec("ads", "init");
    state().initialized = true;
}

bool Ads::isInitialized() { return state().initialized; }

void Ads::showFullScreen(const std::string& placement) { rec("ads", "showFullScreen", {placement}); }

void Ads::showVideo(const std::string& placement) { rec("ads", "showVideo", {placement}); }

void Ads::showBanner(const std::string& adUnit, const std::string& zone) {
    rec("ads", "showBanner", {adUnit, zone});
    // A set holds each pair once, so showing the same banner twice still needs only one hide.
    state().banners.insert({adUnit, zone});
}

void Ads::hideBanner(const std::string& adUnit, const std::string& zone) {
    rec("ads", "hideBanner", {adUnit, zone});
    // Hiding a banner that is not shown is recorded but changes nothing.
    state().banners.erase({adUnit, zone});
}

bool Ads::isBannerShown(const std::string& adUnit, const std::string& zone) {
    // Both parts must match: the same ad unit in another zone is a different banner.
    return state().banners.count({adUnit, zone}) != 0;
}

// --- AdMob ---

void Ads::setAdMobListener(AdMobListener* listener) {
    rec("admob", "setListener");
    state().admob = listener;
    // Bumped even when the same listener is set again, so events fired before this call do not
    // reach it.
    ++state().admobGeneration;
}

void Ads::removeAdMobListener() {
    rec("admob", "removeListener");
    state().admob = nullptr;
    ++state().admobGeneration;
}

AdMobListener* Ads::getAdMobListener() { return state().admob; }

bool Ads::isAdMobAvailable(const std::string& name) {
    rec("admob", "isAvailable", {name});
    // A name is unavailable until setAdMobAvailable() adds it; the question itself is recorded
    // too.
    return state().admobAvailable.count(name) != 0;
}

void Ads::showAdMob(const std::string& name) {
    rec("admob", "show", {name});
    // Auto-complete plays a whole showing, in the order a listener expects to follow it. The name
    // stays available afterwards, so the next show plays it again.
    if (state().autoComplete && state().admobAvailable.count(name)) {
        fireAdMob(AdMobEvent::WillPresent, name);
        fireAdMob(AdMobEvent::WillDismiss, name);
        fireAdMob(AdMobEvent::Dismissed, name);
    }
}

// Only recorded: caching does not make the name available.
void Ads::cacheAdMob(const std::string& name) { rec("admob", "cache", {name}); }

// --- Chartboost ---

void Ads::setChartboostListener(ChartboostListener* listener) {
    rec("chartboost", "setListener");
    state().chartboost = listener;
    ++state().chartboostGeneration;
}

void Ads::removeChartboostListener() {
    rec("chartboost", "removeListener");
    state().chartboost = nullptr;
    ++state().chartboostGeneration;
}

ChartboostListener* Ads::getChartboostListener() { return state().chartboost; }

bool Ads::isChartboostAvailable(const std::string& location) {
    rec("chartboost", "isAvailable", {location});
    return state().chartboostAvailable.count(location) != 0;
}

void Ads::showChartboost(const std::string& location) {
    rec("chartboost", "show", {location});
    // Plays display and close only; a reward or a click has to be fired separately.
    if (state().autoComplete && state().chartboostAvailable.count(location)) {
        fireChartboost(ChartboostEvent::Displayed, location);
        fireChartboost(ChartboostEvent::Closed, location);
    }
}

void Ads::cacheChartboost(const std::string& location) { rec("chartboost", "cache", {location}); }

// --- test hooks ---

void Ads::setAdMobAvailable(const std::string& name, bool available) {
    // Adding a name twice or removing an unknown one is harmless, as these are sets.
    if (available) state().admobAvailable.insert(name);
    else state().admobAvailable.erase(name);
}

void Ads::setChartboostAvailable(const std::string& location, bool available) {
    if (available) state().chartboostAvailable.insert(location);
    else state().chartboostAvailable.erase(location);
}

// Tests and auto-complete share this path, so both kinds of event obey the generation check.
void Ads::fireAdMob(AdMobEvent event, const std::string& name, const std::string& error) {
    deliverAdMob(event, name, error);
}

void Ads::fireChartboost(ChartboostEvent event, const std::string& location, int value) {
    deliverChartboost(event, location, value);
}

void Ads::setAutoComplete(bool on) { state().autoComplete = on; }

void Ads::reset() {
    auto& s = state();
    // The counters must survive the wipe. If they restarted at 0, a callback queued at generation
    // 1 would match the first listener set after the reset; instead 1 becomes 2 here and 3 with
    // that listener.
    uint64_t a = s.admobGeneration + 1, c = s.chartboostGeneration + 1;
    // Also drops both listeners, the shown banners, the availability sets and auto-complete.
    s = State{};
    // Callbacks still queued from before the reset must not find a match.
    s.admobGeneration = a;
    s.chartboostGeneration = c;
}

}  // namespace platform
