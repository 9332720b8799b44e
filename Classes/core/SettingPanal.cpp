#include "core/SettingPanal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/ListenTouches.h"
#include "engine/ui/ProgressActions.h"
#include "engine/core/Scene.h"
#include "engine/events/EventListener.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/GameSettings.h"
#include "core/HomeMusic.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/StoreKeys.h"

using namespace eng;

namespace {

const char* const kFont = "Amaranth-Regular.otf";
const float kNeedX[5] = {0, 58.167f, 132.834f, 207.5f, 282.167f};
const float kNeedY = 722.833f;
const float kButtonY = 726.804f;
const char* const kNeedButtons[5] = {"", "ui_status_health.png", "ui_status_food.png", "ui_status_happiness.png",
                                     "ui_status_sleep.png"};

struct RightButton {
    int tag;
    const char* picture;
    float x;
};
// Listed in the order they are built.
const RightButton kRightButtons[] = {
    {10, "btn_rate.png", 447.026f},    {9, "btn_more.png", 521.026f},      {5, "btn_game.png", 595.026f},
    {6, "btn_wheel.png", 668.766f},    {7, "btn_settings.png", 742.506f}, {8, "btn_shop.png", 816.246f},
};

std::string coinText() { return std::to_string(NativeInterface::GetCoins()); }

void stopFountain() { AudioEngine::getInstance().stopEffect(static_cast<unsigned>(FountainSound)); }

// A template broken-down time: the present UTC calendar with the
// daylight-saving flag off, so every conversion reads local standard time.
std::tm utcTemplate() {
    WallClock& clock = WallClock::getInstance();
    std::tm t = clock.gmtime(clock.time());
    t.tm_isdst = 0;
    return t;
}

// The fields on the template, converted by the C library (which normalises
// fields out of their ranges). Wide arguments, so that no stored value can
// overflow on the way; nothing when the library cannot place them.
std::optional<int64_t> toSeconds(std::tm base, int64_t year, int64_t month0, int64_t day, int64_t hour,
                                 int64_t minute, int64_t second) {
    const int64_t fields[] = {year - 1900, month0, day, hour, minute, second};
    for (int64_t f : fields)
        if (f < INT_MIN || f > INT_MAX) return std::nullopt;
    base.tm_year = static_cast<int>(fields[0]);
    base.tm_mon = static_cast<int>(month0);
    base.tm_mday = static_cast<int>(day);
    base.tm_hour = static_cast<int>(hour);
    base.tm_min = static_cast<int>(minute);
    base.tm_sec = static_cast<int>(second);
    bool ok = false;
    const int64_t t = WallClock::getInstance().mktime(base, &ok);
    if (!ok) return std::nullopt;
    return t;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The six time keys as the background handler writes them: a calendar date
// and a time of day of a year the wall clock can hold.
bool isStoredMoment(int year, int month, int day, int hour, int minute, int second) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1899 || year > 10000 || month < 1 || month > 12) return false;
    const int days = kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return day >= 1 && day <= days && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 60;
}

}  // namespace

SettingPanal::~SettingPanal() = default;

bool SettingPanal::init() {
    if (!Layer::init()) return false;

    listenTouches(this, /*swallow=*/false);

    const float w2 = 2 * I5Width;
    coinBox = createSprite(this, "bg_coin.png", Vec2(937.335f + w2, 729.666f), Node::INVALID_TAG, 0);
    coinLabel = createLabelWithTTF(coinBox, coinText(), kFont, Vec2(82, 24), 30, Color3B(255, 230, 0), 0, 1);

    // The bathroom's shower loop must not outlive the bathroom.
    AudioEngine::getInstance().stopEffect(static_cast<unsigned>(ShowerSound));

    for (int n = 1; n <= 4; ++n) {
        Vec2 at(kNeedX[n] - w2, kNeedY);
        markers[n] = createSprite(this, "ui_status_selected.png", at, Node::INVALID_TAG, 0);
        if (WhichLavel != n) markers[n]->setScale(0);
        barBackgrounds[n] = createSprite(this, "bg_ui_status.png", at, Node::INVALID_TAG, 0);
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("slider_ui_status.png"));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0.5f, 0));
        bar->setBarChangeRate(Vec2(0, 1));
        bar->setPercentage(static_cast<float>(NativeInterface::GetProgress(n)));
        bar->setPosition(at);
        addChild(bar, 0);
        bars[n] = bar;
    }

    auto press = [this](Ref* sender) { buttonAction(sender); };
    std::vector<MenuItem*> list;
    for (int n = 1; n <= 4; ++n) {
        MenuItemImage* item = MenuItemImage::create(kNeedButtons[n], kNeedButtons[n], press);
        item->setPosition(Vec2(kNeedX[n] - w2, kNeedY));
        item->setTag(n);
        buttons[n] = item;
        warnings[n - 1] = createSprite(item, "leval_warning.png", Vec2(44, 50), Node::INVALID_TAG, 1);
        list.push_back(item);
    }
    for (const RightButton& b : kRightButtons) {
        MenuItemImage* item = MenuItemImage::create(b.picture, b.picture, press);
        item->setPosition(Vec2(b.x + w2, kButtonY));
        item->setTag(b.tag);
        buttons[b.tag] = item;
        list.push_back(item);
    }
    menu = Menu::createWithArray(list);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    refreshWarnings();

    // A room's own button and the map's map button would rebuild the screen
    // that is already shown.
    if (WhichLavel > 0 && WhichLavel < kSlots && buttons[WhichLavel]) buttons[WhichLavel]->setEnabled(false);

    scheduleUpdate();
    return true;
}

void SettingPanal::refreshWarnings() {
    for (int n = 1; n <= 4; ++n)
        warnings[n - 1]->setVisible(bars[n]->getPercentage() < static_cast<float>(kWarningBelow));
}

void SettingPanal::update(float) {
    coinLabel->setString(coinText());
    refreshWarnings();

    if (UserDefault::getInstance().getBoolForKey(StoreKeys::kIsInBackground)) {
        catchUpAfterTimeAway();
    } else if (++frameCounter % kFramesPerDecay == 0) {
        DecreaseProgress(1, 1);
        DecreaseProgress(2, 1);
        DecreaseProgress(3, 1);
        if (UserDefault::getInstance().getBoolForKey(StoreKeys::kIsCatSleeping)) IncreaseProgress(4, 2);
        else DecreaseProgress(4, 1);
        frameCounter = 0;
    }

    if (isMiniGamePlay) {
        IncreaseProgress(3, 5);
        isMiniGamePlay = false;
    }
}

void SettingPanal::catchUpAfterTimeAway() {
    auto& store = UserDefault::getInstance();
    store.setBoolForKey(StoreKeys::kIsInBackground, false);
    store.flush();

    const int year = store.getIntegerForKey(StoreKeys::kYearForLife);
    const int month = store.getIntegerForKey(StoreKeys::kMonthForLife);
    const int day = store.getIntegerForKey(StoreKeys::kDayForLife);
    const int hour = store.getIntegerForKey(StoreKeys::kHourForLife);
    const int minute = store.getIntegerForKey(StoreKeys::kMinutesForLife);
    const int second = store.getIntegerForKey(StoreKeys::kSecondsForLife);

    WallClock& clock = WallClock::getInstance();
    const std::tm base = utcTemplate();
    const std::tm now = clock.localtime(clock.time());
    // Unset keys give year 0, month -1, day 0: the C library normalises that
    // to a date far back, so a first launch sees a very long time away.
    // Any other stored time that is not a moment of the clock's range counts
    // as no time away; the next trip to the background writes it anew.
    const bool neverStored = year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0;
    std::optional<int64_t> stored;
    if (neverStored || isStoredMoment(year, month, day, hour, minute, second))
        stored = toSeconds(base, year, int64_t(month) - 1, day, hour, minute, second);
    const std::optional<int64_t> present =
        toSeconds(base, now.tm_year + 1900, now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    int64_t k = 0;
    if (stored && present)
        k = (*present - *stored) / kSecondsPerCatchUpStep;
    else
        eng::log("status panel: stored time away %d-%d-%d %d:%d:%d is not a date; no time away is counted", year,
                 month, day, hour, minute, second);

    for (int n = 1; n <= 3; ++n) {
        const int64_t v = GetProgress(n);
        bars[n]->setPercentage(v > k ? static_cast<float>(v - k) : 0.0f);
    }
    const int64_t sleep = GetProgress(4);
    if (store.getBoolForKey(StoreKeys::kIsCatSleeping))
        bars[4]->setPercentage(static_cast<float>(sleep + k));
    else
        // An awake cat is never found exhausted after a long absence.
        bars[4]->setPercentage(sleep > k ? static_cast<float>(sleep - k) : 50.0f);

    for (int n = 1; n <= 4; ++n) NativeInterface::storeProgress(n, static_cast<int>(bars[n]->getPercentage()));
}

int SettingPanal::GetProgress(int need) { return NativeInterface::GetProgress(need); }

void SettingPanal::IncreaseProgress(int need, int amount) { changeProgress(need, amount); }

void SettingPanal::DecreaseProgress(int need, int amount) { changeProgress(need, -static_cast<int64_t>(amount)); }

void SettingPanal::changeProgress(int need, int64_t delta) {
    const auto [from, to] = NativeInterface::changeProgress(need, delta);
    // The bar runs from the stored value, not from what it shows; a full
    // 0 to 100 change takes 1 s.
    if (need >= 0 && need < kSlots && bars[need]) {
        const float duration = static_cast<float>(std::abs(from - to)) / 100.0f;
        bars[need]->runAction(ProgressFromTo::create(duration, static_cast<float>(from), static_cast<float>(to)));
    }
}

int64_t SettingPanal::calculate_seconds_between(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t hour1,
                                                uint32_t minute1, uint32_t second1, uint32_t year2,
                                                uint32_t month2, uint32_t day2, uint32_t hour2, uint32_t minute2,
                                                uint32_t second2) {
    // The fields reach the C library as ints, as they always have (a value
    // above INT_MAX arrives negative); the arithmetic around them is wide.
    const std::tm base = utcTemplate();
    const std::optional<int64_t> from =
        toSeconds(base, static_cast<int>(year1), int64_t(static_cast<int>(month1)) - 1, static_cast<int>(day1),
                  static_cast<int>(hour1), static_cast<int>(minute1), static_cast<int>(second1));
    const std::optional<int64_t> to =
        toSeconds(base, static_cast<int>(year2), int64_t(static_cast<int>(month2)) - 1, static_cast<int>(day2),
                  static_cast<int>(hour2), static_cast<int>(minute2), static_cast<int>(second2));
    if (!from || !to) {
        eng::log("calculate_seconds_between: %u-%u-%u or %u-%u-%u is beyond the calendar; 0 seconds", year1, month1,
                 day1, year2, month2, day2);
        return 0;
    }
    return *to - *from;
}

void SettingPanal::buttonAction(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();

    // A popup over the panel or over the screen owns the input.
    if (getChildByTag(kPopupTag) || (getParent() && getParent()->getChildByTag(kPopupTag))) return;

    AudioEngine& audio = AudioEngine::getInstance();
    ScaleInOutEffectOnce(item);
    audio.stopAllEffects();
    audio.playEffect("btn.mp3");

    for (int n = 1; n <= 4; ++n) markers[n]->setScale(0);
    if (tag >= 1 && tag <= 4) {
        ScaleInOutEffectOnce(markers[tag]);
        ScaleInOutEffectOnce(barBackgrounds[tag]);
        ScaleInOutEffectOnce(bars[tag]);
    }

    Director* director = Director::getInstance();
    switch (tag) {
        case 1:
        case 2:
        case 3:
        case 4: {
            stopFountain();
            InLevelScreen = false;
            if (!isTvOn()) playRoomMusic();
            releaseCachedData();
            // Need button n opens room n, the room that serves need n.
            director->replaceScene(Screens::createScene(screenOfRoom(tag)));
            break;
        }
        case 5:
            releaseCachedData();
            isFountanSoundOn = true;
            stopFountain();
            director->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
            break;
        case 6:
            stopFountain();
            InLevelScreen = true;
            WhichLavel = roomIdOf(ScreenKind::LavelScreen);
            director->replaceScene(Screens::createScene(ScreenKind::LavelScreen));
            break;
        case 7:
            isFountanSoundOn = true;
            stopFountain();
            director->pushScene(Screens::createScene(ScreenKind::SoundSetting));
            break;
        case 8: {
            isFountanSoundOn = true;
            stopFountain();
            PlayExpressionSound = true;
            // Opened from the panel: the frame must not record a page (−1), so
            // its close refreshes the screen below by WhichLavel.
            Layer* shop = Screens::createShopFrame(4, -1);
            if (!shop) break;
            shop->setTag(kPopupTag);
            addChild(shop, kPanelShopZOrder);
            break;
        }
        case 9:
            isFountanSoundOn = true;
            audio.stopAllEffects();
            audio.playEffect("btn.mp3");
            NativeInterface::OpenURL(GameSettings::storeSearchLink());
            break;
        case 10:
            isFountanSoundOn = true;
            audio.stopAllEffects();
            audio.playEffect("btn.mp3");
            NativeInterface::showRatePrompt();
            break;
        default:
            break;
    }
}

bool SettingPanal::onTouchBegan(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    return true;
}

void SettingPanal::onTouchMoved(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (draggedNode) draggedNode->setPosition(touchPoint);
}

void SettingPanal::onTouchEnded(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    eng::log("point=%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
}
