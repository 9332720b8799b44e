/*
 * Connects the screens with the settings store and the platform layer. Balances and needs take a
 * read, change, clamp, write path through readInt and writeInt, with sums done in 64 bits so that
 * the clamp sees the true result. The remaining calls mostly forward to the host activity or a
 * plug-in and keep no state here. The download callback is the exception in threading: it may
 * arrive on another thread, so it queues its message box for the engine thread.
 */
#include "core/NativeInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/GamesService.h"
#include "platform/HostActivity.h"
#include "platform/NativeCallbacks.h"
#include "platform/Rating.h"

#include "core/StoreKeys.h"

namespace {

constexpr const char* kBannerUnit = "AdMob";
constexpr const char* kBannerZone = "home";
constexpr const char* kAnalyticsUserProperty = "Tuftwhistle";

using StoreKeys::kTotaleCoin;
using StoreKeys::kTotaleCoins;
using StoreKeys::kTotaleLife;
using StoreKeys::progressStatusOfLavel;
using StoreKeys::scoreOfMiniGame;

int readInt(const std::string& key) { return eng::UserDefault::getInstance().getIntegerForKey(key); }

// Every store write in this file passes through here, so each change is flushed before the caller
// goes on.
void writeInt(const std::string& key, int value) {
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

// A balance stays within what the store's int can hold, whatever the stored
// value and the amount.
void addTo(const std::string& key, int64_t delta) {
    // The int64_t delta widens the sum before it is clamped: 2147483000 stored plus 1000 makes
    // 2147484000, which is saved as 2147483647 instead of wrapping to a negative balance.
    const int64_t v = std::clamp<int64_t>(readInt(key) + delta, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
    writeInt(key, static_cast<int>(v));
}

}  // namespace

int NativeInterface::GetCoins() { return readInt(kTotaleCoins); }
void NativeInterface::AddCoins(int n) { addTo(kTotaleCoins, n); }
// Widened before the minus sign, because negating the smallest int does not fit in an int. The
// result may go below zero: 5 coins less 8 stores -3.
void NativeInterface::DeductCoins(int n) { addTo(kTotaleCoins, -static_cast<int64_t>(n)); }

int NativeInterface::GetProgress(int need) { return readInt(progressStatusOfLavel(need)); }
void NativeInterface::IncreaseProgress(int need, int amount) { changeProgress(need, amount); }
void NativeInterface::DecreaseProgress(int need, int amount) { changeProgress(need, -static_cast<int64_t>(amount)); }

// With 95 stored, a delta of 10 makes 105, stores 100 and returns {95, 100}, so the caller sees
// the 5 points really gained. `before` is the stored value as read, not clamped: 130 with a delta
// of -10 returns {130, 100}.
NativeInterface::ProgressChange NativeInterface::changeProgress(int need, int64_t delta) {
    const int before = GetProgress(need);
    // Wide, so no amount can wrap around before the clamp; lower bound first,
    // so a stored value outside the range comes back on the next change.
    int64_t v = before + delta;
    v = std::max<int64_t>(v, 0);
    v = std::min<int64_t>(v, 100);
    const int after = static_cast<int>(v);
    storeProgress(need, after);
    return {before, after};
}

// No clamp here: changeProgress has already limited its value, and any other caller must keep to
// 0..100 itself.
void NativeInterface::storeProgress(int need, int value) { writeInt(progressStatusOfLavel(need), value); }

int NativeInterface::getScoreMiniGame(int game) { return readInt(scoreOfMiniGame(game)); }
// Overwrites even a higher score, so compare with getScoreMiniGame first.
void NativeInterface::setScoreMiniGame(int game, int score) { writeInt(scoreOfMiniGame(game), score); }

int NativeInterface::GetLife() { return readInt(kTotaleLife); }
void NativeInterface::AddLife(int n) { addTo(kTotaleLife, n); }
void NativeInterface::DeductLife(int n) { addTo(kTotaleLife, -static_cast<int64_t>(n)); }
int NativeInterface::GetCoin() { return readInt(kTotaleCoin); }
void NativeInterface::AddCoin(int n) { addTo(kTotaleCoin, n); }
void NativeInterface::DeductCoin(int n) { addTo(kTotaleCoin, -static_cast<int64_t>(n)); }

// --- host activity ---

void NativeInterface::hideMoreButton() { platform::HostActivity::callStaticVoidMethod("hideMoreButton", "()V"); }

void NativeInterface::OpenURL(const std::string& url) {
    // The URL is an argument, not the format, so percent signs in it are logged as they are.
    eng::log("%s, str : %s", "OpenURL", url.c_str());
    // The JNI signature must match the argument passed, here one string in and nothing back;
    // change both together.
    platform::HostActivity::callStaticVoidMethod("OpenURL", "(Ljava/lang/String;)V", url);
}

void NativeInterface::showMoreButton(int value) {
    platform::HostActivity::callStaticVoidMethod("showMoreButton", "(I)V", value);
}

std::string NativeInterface::getCashPath() {
    return platform::HostActivity::callStaticStringMethod("getCashPath", "()Ljava/lang/String;");
}

void NativeInterface::SaveImageToGallery() { platform::HostActivity::callStaticVoidMethod("saveImageToLibrary", "()V"); }

void NativeInterface::OpenShareActivityWithScore(float score) {
    // The host takes a long; keep the cast defined for any float.
    int64_t whole = 0;
    // Just below 2^63 (about 9.22e18), so a clamped score still fits the 64-bit integer. NaN and
    // the infinities fail the isfinite test and send 0, while 12.7 is cut to 12.
    constexpr float kLimit = 9.2e18f;
    if (std::isfinite(score)) whole = static_cast<int64_t>(std::clamp(score, -kLimit, kLimit));
    platform::HostActivity::callStaticVoidMethod("OpenShareActivityWithScore", "(J)V", whole);
}

void NativeInterface::unzipResources(const std::string& path) {
    platform::HostActivity::callStaticVoidMethod("unzipResources", "(Ljava/lang/String;)V", path);
}

void NativeInterface::showFacebookInterstitial() {
    platform::HostActivity::callStaticVoidMethod("showFacebookInterstitial", "()V");
}

void NativeInterface::loadFacebookInterstitial() {
    platform::HostActivity::callStaticVoidMethod("loadFacebookInterstitial", "()V");
}

// --- plug-ins ---

void NativeInterface::initPlugins() {
    platform::Ads::init();
    platform::Rating::init();
    platform::Analytics::init();
    // Comes after Analytics::init, so the plug-in is set up before it is given a property.
    platform::Analytics::setUserProperty(kAnalyticsUserProperty, "");
}

// --- ads ---

void NativeInterface::showFullScreenAds() { platform::Ads::showFullScreen(platform::Ads::kFullScreenPlacement); }
void NativeInterface::showVideoAds() { platform::Ads::showVideo(platform::Ads::kRewardedPlacement); }
void NativeInterface::ShowAdBanner(bool) { platform::Ads::showBanner(kBannerUnit, kBannerZone); }
// Must name the same unit and zone as ShowAdBanner, which is why both use the shared constants.
void NativeInterface::RemoveAdBannerIfExist() { platform::Ads::hideBanner(kBannerUnit, kBannerZone); }

// --- games service ---

void NativeInterface::LoginToGameCenter() { platform::GamesService::signIn(true); }

void NativeInterface::SubmitHighScore(int score, const std::string& leaderboard) {
    platform::GamesService::submitScore(score, leaderboard);
}

void NativeInterface::OpenLeaderboard(const std::string& leaderboard) {
    if (leaderboard.empty()) platform::GamesService::showAllLeaderboards();
    else platform::GamesService::showLeaderboard(leaderboard);
}

void NativeInterface::OpenAchievements() { platform::GamesService::showAchievements(); }

void NativeInterface::UnlockAchievement(const std::string& achievement) {
    platform::GamesService::unlockAchievement(achievement);
}

void NativeInterface::IncrementAchievement(const std::string&, int) {}

// --- rating prompt ---

void NativeInterface::showRatePrompt() { platform::Rating::show(true); }

// --- analytics ---

void NativeInterface::GASetScreen(const std::string& screen) { platform::Analytics::setScreenName(screen, screen); }

void NativeInterface::setMultiTouch(bool) {}
void NativeInterface::setReviewMassage() {}
void NativeInterface::ScaleView() {}
bool NativeInterface::isInternetConnected() { return false; }

void nativeImageDownloaded(bool ok) {
    // The result is captured by value, since the queued function can run after this call has
    // returned and its parameter is gone.
    eng::Director::getInstance()->runOnEngineThread([ok] {
        if (ok)
            platform::NativeCallbacks::showMessageBox(NativeInterface::kImageDownloadedMessage,
                                                 NativeInterface::kImageDownloadedTitle);
        else
            platform::NativeCallbacks::showMessageBox(NativeInterface::kImageDownloadFailedMessage, "");
    });
}
