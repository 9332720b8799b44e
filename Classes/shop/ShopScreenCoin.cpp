#include "shop/ShopScreenCoin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/labels/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/SettingPanal.h"
#include "core/StoreKeys.h"
#include "shop/WatchvideoPop.h"

using namespace eng;

namespace {

constexpr float kBackdropStretch = 1.2f;
constexpr const char* kTimerKey = "timerCount";
constexpr int kVideo = 1;  // "TimeOfVideo%d" of the one free video
const Vec2 kPanelOutOfView(100000, 9000000);
// Far beyond any real countdown, still far inside an int.
constexpr double kLongestCountdown = 1e9;

struct Stamp {
    int year, month, day, hour, minute, second;
};

const char* const kStampKeys[6] = {StoreKeys::kYearForVideo,  StoreKeys::kMonthForVideo,
                                   StoreKeys::kDayForVideo,   StoreKeys::kHourForVideo,
                                   StoreKeys::kMinutesForVideo, StoreKeys::kSecondsForVideo};

Stamp readStamp() {
    UserDefault& store = UserDefault::getInstance();
    int v[6];
    for (int i = 0; i < 6; ++i) v[i] = store.getIntegerForKey(kStampKeys[i]);
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

void writeStamp(const std::tm& t) {
    UserDefault& store = UserDefault::getInstance();
    const int v[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    for (int i = 0; i < 6; ++i) store.setIntegerForKey(kStampKeys[i], v[i]);
}

bool isUnset(const Stamp& s) {
    return s.year == 0 && s.month == 0 && s.day == 0 && s.hour == 0 && s.minute == 0 && s.second == 0;
}

bool inRange(const Stamp& s) {
    return s.year >= 1 && s.year <= 9999 && s.month >= 1 && s.month <= 12 && s.day >= 1 && s.day <= 31 &&
           s.hour >= 0 && s.hour <= 23 && s.minute >= 0 && s.minute <= 59 && s.second >= 0 && s.second <= 60;
}

// Seconds from the stamp to now. A stamp never written, or one that is no
// date, counts as long past, so the video is available.
int64_t secondsSinceStamp(const std::tm& now) {
    const Stamp s = readStamp();
    if (isUnset(s)) return std::numeric_limits<int64_t>::max();
    if (!inRange(s)) {
        log("video stamp %d-%d-%d %d:%d:%d is no date; read as unset", s.year, s.month, s.day, s.hour, s.minute,
            s.second);
        return std::numeric_limits<int64_t>::max();
    }
    auto u = [](int v) { return static_cast<uint32_t>(v); };
    return SettingPanal::calculate_seconds_between(u(s.year), u(s.month), u(s.day), u(s.hour), u(s.minute),
                                                   u(s.second), u(now.tm_year + 1900), u(now.tm_mon + 1),
                                                   u(now.tm_mday), u(now.tm_hour), u(now.tm_min), u(now.tm_sec));
}

// The countdown's end; a value that is no number counts as never written.
double readCountdownEnd() {
    const double end = UserDefault::getInstance().getDoubleForKey(StoreKeys::timeOfVideo(kVideo));
    if (std::isfinite(end)) return end;
    log("TimeOfVideo%d is not a finite number; read as unset", kVideo);
    return 0;
}

double now() { return static_cast<double>(WallClock::getInstance().time()); }

// "HH:MM:SS", each part with a leading 0 below ten (hours: below 36000 s).
std::string countdownText(int s) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    return text;
}

}  // namespace

bool ShopScreenCoin::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    _scale = Vec2(win.width / 1024.0f, win.height / 768.0f);

    // Its own panel, out of view, for the time between two dates. It runs like
    // every panel, so the needs decay on its counter too while this is open.
    _panel = SettingPanal::create();
    if (_panel) {
        addChild(_panel, kStatusPanelZOrder);
        _panel->setPosition(kPanelOutOfView);
    }

    _standAlone = isOpenFromMinigame;
    if (_standAlone)
        _chrome = ShopChrome::build(this, kBackdropStretch, [this](Ref* sender) { buttonAction(sender); });

    _video = MenuItemImage::create("shop_coin_free.png", "shop_coin_free.png",
                                   [this](Ref* sender) { buttonCallback(sender); });
    _video->setScale(_scale.x);
    _video->setTag(kVideoButtonTag);
    _video->setPosition(Vec2(277.093f * _scale.x, 536.461f * _scale.y));
    _videoMenu = Menu::createWithItem(_video);
    _videoMenu->setPosition(Vec2::ZERO);
    addChild(_videoMenu, 100);
    const Size button = _video->getContentSize();
    _countdown = createLabelWithTTF(_video, "00:00:00", kShopFont, Vec2(button.width / 2, button.height / 2), 14,
                                    Color3B(255, 255, 0), 0, 1);
    _countdown->setVisible(false);

    scheduleUpdate();
    checkCooldown();
    return true;
}

void ShopScreenCoin::update(float) {
    if (isOpenFromMinigame && _standAlone) _chrome.showBalance();
}

void ShopScreenCoin::checkCooldown() {
    WallClock& clock = WallClock::getInstance();
    const std::tm local = clock.localtime(clock.time());
    if (secondsSinceStamp(local) >= kCooldownSeconds) {
        showAvailable();
        writeStamp(local);
        return;
    }
    // Within 12 h of the stamp: the countdown's own end decides. One that
    // has passed, or was never written, leaves the video available (and the
    // stamp as it is) instead of counting below zero for ever.
    const double remaining = readCountdownEnd() - now();
    if (remaining <= 0) {
        showAvailable();
        return;
    }
    countDownFrom(remaining);
}

void ShopScreenCoin::showAvailable() {
    _video->setOpacity(255);
    _countdown->setVisible(false);
    unschedule(kTimerKey);
}

void ShopScreenCoin::countDownFrom(double remaining) {
    _remaining = static_cast<float>(std::clamp(remaining, 0.0, kLongestCountdown));
    timeCounter(0);
    if (_remaining <= 0) return;
    schedule([this](float) { timeCounter(0); }, 1.0f, kTimerKey);
    _countdown->setVisible(true);
    _video->setOpacity(kDimmed);
}

bool ShopScreenCoin::isCountingDown() const { return isScheduled(kTimerKey); }

void ShopScreenCoin::StartTimer(float) {
    UserDefault& store = UserDefault::getInstance();
    const double end = now() + kCooldownSeconds;
    store.setDoubleForKey(StoreKeys::timeOfVideo(kVideo), end);
    store.flush();
    countDownFrom(end - now());
}

void ShopScreenCoin::timeCounter(int) {
    _countdown->setString(countdownText(static_cast<int>(_remaining)));
    _remaining -= 1;
    if (_remaining <= 0) {
        _remaining = 0;
        showAvailable();
    }
}

void ShopScreenCoin::buttonCallback(Ref*) {
    if (getChildByTag(kPopupTag)) return;
    AudioEngine::getInstance().playEffect("btn.mp3");
    if (WatchvideoPop* popup = WatchvideoPop::create()) addChild(popup, kPopupZOrder, kPopupTag);
}

void ShopScreenCoin::buttonAction(Ref* sender) {
    isOpenFromMinigame = false;
    ScaleInOutEffectOnce(dynamic_cast<Node*>(sender));
    AudioEngine::getInstance().playEffect("btn.mp3");
    removeFromParentAndCleanup(true);
}
