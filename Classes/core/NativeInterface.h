#pragma once
// The game's one door to the outside: the settings-store values that every
// screen shares (coins, needs, best scores) and the calls to the host
// activity and the plug-ins. Static only; every store write is flushed at
// once so a kill never loses a balance.
#include <cstdint>
#include <string>

class NativeInterface {
public:
    NativeInterface() = delete;

    // --- coins, needs, best scores (settings store) ---
    static int GetCoins();
    // No floor: callers compare GetCoins() with the price before they spend.
    static void AddCoins(int n);
    static void DeductCoins(int n);

    // Need 1 health, 2 food, 3 happiness, 4 sleep; kept within 0..100.
    static int GetProgress(int need);
    static void IncreaseProgress(int need, int amount);
    static void DecreaseProgress(int need, int amount);
    // The one need change, for these and the status panel's: stored value
    // plus delta, lower bound first, stored and flushed. The panel runs its
    // bar from `before` to `after`.
    struct ProgressChange {
        int before;
        int after;
    };
    static ProgressChange changeProgress(int need, int64_t delta);
    // Stores a value as given and flushes (the catch-up hands in bar values).
    static void storeProgress(int need, int value);

    static int getScoreMiniGame(int game);
    // Stores as given; the caller decides whether it is a new best.
    static void setScoreMiniGame(int game, int score);

    static int GetLife();
    static void AddLife(int n);
    static void DeductLife(int n);
    static int GetCoin();
    static void AddCoin(int n);
    static void DeductCoin(int n);

    // --- host activity ---
    static void hideMoreButton();
    static void OpenURL(const std::string& url);
    static void showMoreButton(int value);
    // "" when the host cannot tell.
    static std::string getCashPath();
    static void SaveImageToGallery();
    static void OpenShareActivityWithScore(float score);
    static void unzipResources(const std::string& path);
    static void showFacebookInterstitial();
    static void loadFacebookInterstitial();

    // --- plug-ins ---
    // Once at launch, before the view exists: the ad, rating and analytics
    // plug-ins, and the analytics user property the game clears.
    static void initPlugins();

    // --- ads ---
    static void showFullScreenAds();
    static void showVideoAds();
    // The flag is not used: the banner is always the same one.
    static void ShowAdBanner(bool show);
    static void RemoveAdBannerIfExist();

    // --- games service ---
    static void LoginToGameCenter();
    static void SubmitHighScore(int score, const std::string& leaderboard);
    // "" opens the screen of all leaderboards.
    static void OpenLeaderboard(const std::string& leaderboard);
    static void OpenAchievements();
    static void UnlockAchievement(const std::string& achievement);
    static void IncrementAchievement(const std::string& achievement, int steps);

    // --- rating prompt ---
    // Shown at once, whatever the plug-in's own timing rules say.
    static void showRatePrompt();

    // --- analytics ---
    static void GASetScreen(const std::string& screen);

    // Kept for the callers of older builds; they do nothing.
    static void setMultiTouch(bool enabled);
    static void setReviewMassage();
    static void ScaleView();
    static bool isInternetConnected();

    // Messages of the image-download callback.
    static constexpr const char* kImageDownloadedTitle = "Image Downloaded...";
    static constexpr const char* kImageDownloadedMessage = "Image has been downloaded to Gallery...";
    static constexpr const char* kImageDownloadFailedMessage =
        "There is some problem in downloading the Image. Please try after some time.";
};

// Called by the host activity when a download to the gallery finished (any
// thread); the message box is shown on the engine thread at the next frame.
void nativeImageDownloaded(bool ok);
