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

namespace {

constexpr const char* kCoinsKey = "TotaleCoins";
constexpr const char* kLifeKey = "TotaleLife";
constexpr const char* kCoinKey = "TotaleCoin";
constexpr const char* kBannerUnit = "AdMob";
constexpr const char* kBannerZone = "home";

std::string needKey(int need) { return "progressStatusOfLavel" + std::to_string(need); }
std::string scoreKey(int game) { return "ScoreOfMiniGame" + std::to_string(game); }

int readInt(const std::string& key) { return eng::UserDefault::getInstance().getIntegerForKey(key); }

void writeInt(const std::string& key, int value) {
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

// A balance stays within what the store's int can hold, whatever the stored
// value and the amount.
void addTo(const std::string& key, int64_t delta) {
    const int64_t v = std::clamp<int64_t>(readInt(key) + delta, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
    writeInt(key, static_cast<int>(v));
}

// Lower bound first, so a stored value outside the range comes back on the next change.
// Wide, so no amount can wrap around before the clamp.
void changeNeed(int need, int64_t delta) {
    int64_t v = readInt(needKey(need)) + delta;
    v = std::max<int64_t>(v, 0);
    v = std::min<int64_t>(v, 100);
    writeInt(needKey(need), static_cast<int>(v));
}

}  // namespace

int NativeInterface::GetCoins() { return readInt(kCoinsKey); }
void NativeInterface::AddCoins(int n) { addTo(kCoinsKey, n); }
void NativeInterface::DeductCoins(int n) { addTo(kCoinsKey, -static_cast<int64_t>(n)); }

int NativeInterface::GetProgress(int need) { return readInt(needKey(need)); }
void NativeInterface::IncreaseProgress(int need, int amount) { changeNeed(need, amount); }
void NativeInterface::DecreaseProgress(int need, int amount) { changeNeed(need, -static_cast<int64_t>(amount)); }

int NativeInterface::getScoreMiniGame(int game) { return readInt(scoreKey(game)); }
void NativeInterface::setScoreMiniGame(int game, int score) { writeInt(scoreKey(game), score); }

int NativeInterface::GetLife() { return readInt(kLifeKey); }
void NativeInterface::AddLife(int n) { addTo(kLifeKey, n); }
void NativeInterface::DeductLife(int n) { addTo(kLifeKey, -static_cast<int64_t>(n)); }
int NativeInterface::GetCoin() { return readInt(kCoinKey); }
void NativeInterface::AddCoin(int n) { addTo(kCoinKey, n); }
void NativeInterface::DeductCoin(int n) { addTo(kCoinKey, -static_cast<int64_t>(n)); }

// --- host activity ---

void NativeInterface::hideMoreButton() { platform::HostActivity::callStaticVoidMethod("hideMoreButton", "()V"); }

void NativeInterface::OpenURL(const std::string& url) {
    eng::log("%s, str : %s", "OpenURL", url.c_str());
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

// --- ads ---

void NativeInterface::showFullScreenAds() { platform::Ads::showFullScreen(platform::Ads::kFullScreenPlacement); }
void NativeInterface::showVideoAds() { platform::Ads::showVideo(platform::Ads::kRewardedPlacement); }
void NativeInterface::ShowAdBanner(bool) { platform::Ads::showBanner(kBannerUnit, kBannerZone); }
void NativeInterface::RemoveAdBannerIfExist() { platform::Ads::hideBanner(kBannerUnit, kBannerZone); }

// --- games service ---

void NativeInterface::LoginToGameCenter() { platform::GamesService::signIn(true); }

void NativeInterface::SubmitHighScore(int score, const std::string& leaderboard) {
    platform::GamesService::submitScore(score, leaderboard);
}

void NativeInterface::OpenLeaderboard(const std::string& leaderboard) {
    platform::GamesService::showLeaderboard(leaderboard);
}

void NativeInterface::OpenAchievements() { platform::GamesService::showAchievements(); }

void NativeInterface::UnlockAchievement(const std::string& achievement) {
    platform::GamesService::unlockAchievement(achievement);
}

void NativeInterface::IncrementAchievement(const std::string&, int) {}

// --- analytics ---

void NativeInterface::GASetScreen(const std::string& screen) { platform::Analytics::setScreenName(screen, screen); }

void NativeInterface::setMultiTouch(bool) {}
void NativeInterface::setReviewMassage() {}
void NativeInterface::ScaleView() {}
bool NativeInterface::isInternetConnected() { return false; }

void nativeImageDownloaded(bool ok) {
    eng::Director::getInstance()->runOnEngineThread([ok] {
        if (ok)
            platform::NativeCallbacks::showMessageBox(NativeInterface::kImageDownloadedMessage,
                                                 NativeInterface::kImageDownloadedTitle);
        else
            platform::NativeCallbacks::showMessageBox(NativeInterface::kImageDownloadFailedMessage, "");
    });
}
