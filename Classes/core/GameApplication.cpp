#include "core/GameApplication.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "core/GameGlobals.h"
#include "core/GameSettings.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/StoreKeys.h"
#include "core/StoredNumbers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/storage/UserDefault.h"

using eng::Director;
using eng::UserDefault;

namespace {

constexpr int kBottleTypes = 15;
constexpr int kFoodItems = 60;

struct ContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

void applyContextAttrs(eng::GLView* view) {
    if (!view) return;
    ContextAttrs a;
    view->setContextAttrs(a.red, a.green, a.blue, a.alpha, a.depth, a.stencil);
}

std::unique_ptr<GameApplication>& holder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::createInHolder() {
    // The new one first: the old one's destructor then leaves the engine's
    // current-application pointer on the new one.
    auto app = std::make_unique<GameApplication>();
    holder() = std::move(app);
    eng::platformLog("main", "game application created");
    return holder().get();
}

GameApplication* GameApplication::held() { return holder().get(); }

void GameApplication::releaseHolder() { holder().reset(); }

void GameApplication::initGLContextAttrs() { applyContextAttrs(Director::getInstance()->getOpenGLView()); }

bool GameApplication::isFirstRun() {
    return !UserDefault::getInstance().getBoolForKey(StoreKeys::kIasAppLoadeFirstTime);
}

void GameApplication::writeFirstRunDefaults() {
    auto& store = UserDefault::getInstance();
    store.setIntegerForKey(StoreKeys::kCountTv, 1);
    for (const char* key : {StoreKeys::kIsLampBed, StoreKeys::kIsWindow, StoreKeys::kIslightBath, StoreKeys::kIsKitchen,
                            StoreKeys::kIsLampLiving, StoreKeys::kIsWindowLiving})
        store.setBoolForKey(key, false);
    store.setIntegerForKey(StoreKeys::kMobile, 1);
    store.setIntegerForKey(StoreKeys::kMusic, 1);
    // Item 1 of the phone shop and of each wardrobe list is owned.
    for (std::string (*owned)(int) : {StoreKeys::isMobile, StoreKeys::isMusic, StoreKeys::isCatPurchased,
                                      StoreKeys::isPupilPurchased, StoreKeys::isTopPurchased})
        store.setBoolForKey(owned(1), true);
    // Sleep starts half full; the other needs stay unset.
    store.setIntegerForKey(StoreKeys::progressStatusOfLavel(4), 50);
    store.setIntegerForKey(StoreKeys::kTotaleCoins, 100);
    store.flush();
}

void GameApplication::markFirstRunDone() {
    auto& store = UserDefault::getInstance();
    store.setBoolForKey(StoreKeys::kIasAppLoadeFirstTime, true);
    store.flush();
}

void GameApplication::loadInventories() {
    auto& store = UserDefault::getInstance();
    // Column 0 of a potion is its all-needs amount; it has to survive too.
    // A count below zero can only come from a damaged store.
    for (int t = 1; t <= kBottleTypes; ++t) {
        bottleCounter[t] = readStoredInt(StoreKeys::bottleCounter(t), 0, 0, INT_MAX, 0);
        for (int k = 0; k <= 4; ++k) bottleValue[t][k] = store.getIntegerForKey(StoreKeys::bottleValue(t, k));
    }
    for (int i = 1; i <= kFoodItems; ++i) {
        foodCounter[i] = readStoredInt(StoreKeys::foodCounter(i), 0, 0, INT_MAX, 0);
        for (int k = 1; k <= 4; ++k) foodValue[i][k] = store.getIntegerForKey(StoreKeys::foodValue(i, k));
    }
}

void GameApplication::saveInventories() {
    auto& store = UserDefault::getInstance();
    for (int t = 1; t <= kBottleTypes; ++t) {
        store.setIntegerForKey(StoreKeys::bottleCounter(t), bottleCounter[t]);
        for (int k = 0; k <= 4; ++k) store.setIntegerForKey(StoreKeys::bottleValue(t, k), bottleValue[t][k]);
    }
    for (int i = 1; i <= kFoodItems; ++i) {
        store.setIntegerForKey(StoreKeys::foodCounter(i), foodCounter[i]);
        for (int k = 1; k <= 4; ++k) store.setIntegerForKey(StoreKeys::foodValue(i, k), foodValue[i][k]);
    }
    store.flush();
}

bool GameApplication::applicationDidFinishLaunching() {
    NativeInterface::initPlugins();

    auto* director = Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        view = eng::GLView::create(GameSettings::kWindowTitle);
        applyContextAttrs(view);
        director->setOpenGLView(view);
    }

    NativeInterface::hideMoreButton();

    eng::Size frame = view->getFrameSize();
    if (frame.width > frame.height)
        view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);
    else
        view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);

    auto& store = UserDefault::getInstance();
    store.setFloatForKey(StoreKeys::kScaleRatio, 1.0f);
    store.flush();
    // The first status panel to run lets the needs catch up with the time away.
    store.setBoolForKey(StoreKeys::kIsInBackground, true);
    store.flush();

    if (isFirstRun()) {
        // The marker goes last: a kill before it only makes the next launch
        // write the defaults again, never leaves a player without the coins.
        writeFirstRunDefaults();
        markFirstRunDone();
    }

    loadInventories();

    // Channels, skins, dresses, eyes, phones and ringtones pick pictures and
    // files by number: a value outside its list falls back to the first.
    CountTv = readStoredInt(StoreKeys::kCountTv, 0, 0, 10, 0);
    TopNo = readStoredInt(StoreKeys::kCatTop, 0, 0, 30, 0);
    WhichCat = readStoredInt(StoreKeys::kWhichCat, 1, 1, 11, 1);
    PupilsNo = readStoredInt(StoreKeys::kCatPupil, 1, 1, 10, 1);
    // The phone shop works on these; the cat itself reads the keys.
    WhichMobile = readStoredInt(StoreKeys::kMobile, 0, 0, 5, 1);
    WhichMusic = readStoredInt(StoreKeys::kMusic, 0, 0, 5, 1);

    // Every device gets the wide-screen layout.
    isIphone = true;
    I5Width = 44.0f;

    eng::Scene* scene = Screens::createScene(ScreenKind::LavelScreen);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    auto& clock = eng::WallClock::getInstance();
    std::tm now = clock.localtime(clock.time());

    auto& store = UserDefault::getInstance();
    store.setBoolForKey(StoreKeys::kIsInBackground, true);
    store.flush();

    store.setIntegerForKey(StoreKeys::kYearForLife, now.tm_year + 1900);
    store.setIntegerForKey(StoreKeys::kMonthForLife, now.tm_mon + 1);
    store.setIntegerForKey(StoreKeys::kDayForLife, now.tm_mday);
    store.setIntegerForKey(StoreKeys::kHourForLife, now.tm_hour);
    store.setIntegerForKey(StoreKeys::kMinutesForLife, now.tm_min);
    store.setIntegerForKey(StoreKeys::kSecondsForLife, now.tm_sec);
    store.flush();

    saveInventories();

    eng::AudioEngine::getInstance().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
}
