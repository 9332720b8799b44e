// The coin shop's free video and its 12-hour countdown, on the fixed wall
// clock (2026-01-01 00:00:00, TZ=UTC): when a new coin shop counts down, what
// the label reads, how a countdown ends, and what damaged stored times do.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "core/SettingPanal.h"
#include "shop/ShopScreenCoin.h"
#include "shop/WatchvideoPop.h"

using namespace eng;

namespace {

const char* const kStampKeys[6] = {"yearForVideo",  "monthForVideo",   "dayForVideo",
                                   "hourForVideo", "minutesForVideo", "secondsForVideo"};

int64_t now() { return WallClock::getInstance().time(); }

void writeStamp(const int v[6]) {
    for (int i = 0; i < 6; ++i) UserDefault::getInstance().setIntegerForKey(kStampKeys[i], v[i]);
}

void writeStampAgo(int64_t seconds) {
    const std::tm t = WallClock::getInstance().localtime(now() - seconds);
    const int v[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    writeStamp(v);
}

std::string stamp() {
    std::string s;
    for (const char* key : kStampKeys) s += std::to_string(UserDefault::getInstance().getIntegerForKey(key)) + " ";
    return s;
}

void setCountdownEnd(double end) { UserDefault::getInstance().setDoubleForKey("TimeOfVideo1", end); }

class CoinShop : public shop_test::ShopFixture {
protected:
    // Inside the frame, over the bathroom, as the coins tab shows it.
    ShopScreenCoin* open() { return openPage<ShopScreenCoin>(ScreenKind::BathRoom, MainShopScreen::kCoinShop); }

    static bool dimmed(ShopScreenCoin* shop) {
        return shop->getVideoButton()->getOpacity() == ShopScreenCoin::kDimmed &&
               shop->getCountdownLabel()->isVisible() && shop->isCountingDown();
    }
    static bool available(ShopScreenCoin* shop) {
        return shop->getVideoButton()->getOpacity() == 255 && !shop->getCountdownLabel()->isVisible() &&
               !shop->isCountingDown();
    }
    static std::string label(ShopScreenCoin* shop) { return shop->getCountdownLabel()->getString(); }
};

struct LabelCase {
    int remaining;
    const char* text;
    const char* secondLater;
};

TEST_F(CoinShop, LabelReadsTheRemainingTimeAndCountsDownEachSecond) {
    const LabelCase cases[] = {
        {43200, "12:00:00", "11:59:59"},
        {32703, "09:05:03", "09:05:02"},
        {36000, "10:00:00", "09:59:59"},
        {59, "00:00:59", "00:00:58"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.text);
        writeStampAgo(60);
        setCountdownEnd(static_cast<double>(now() + c.remaining));
        ShopScreenCoin* shop = open();
        // Opening took 31 frames: the first tick ran at once.
        EXPECT_TRUE(dimmed(shop));
        EXPECT_EQ(label(shop), c.text);
        step(60 - 31);
        EXPECT_EQ(label(shop), c.secondLater);
    }
}

struct OpeningCase {
    const char* name;
    int64_t stampAge;     // seconds before now; kUnset: the six keys never written
    const char* end;      // "TimeOfVideo1" as stored text, relative to now when it starts with + or -; "" unset
    bool countsDown;
    bool stampRenewed;
    const char* logLine;  // "" for none
};
constexpr int64_t kUnset = -999999;
constexpr int64_t kNoDate = -888888;

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

const OpeningCase kOpenings[] = {
    {"OneSecondShortOfTwelveHours", 43199, "+600", true, false, ""},
    // The countdown may end early: the stamp decides first.
    {"TwelveHoursAfterTheStamp", 43200, "+600", false, true, ""},
    // The first opening of a game finds the video available and stamps it.
    {"StampNeverWritten", kUnset, "", false, true, ""},
    {"StampIsNoDate", kNoDate, "+600", false, true, "is no date"},
    // Within 12 h of the stamp, a countdown end that has passed or was never
    // written leaves the video available and the stamp alone.
    {"EndNeverWritten", 600, "", false, false, ""},
    {"EndPassed", 600, "-5", false, false, ""},
    {"EndIsNow", 600, "+0", false, false, ""},
    {"EndIsNoNumber", 600, "nan", false, false, "not a finite number"},
    {"EndIsInfinite", 600, "inf", false, false, "not a finite number"},
    // A clock set back keeps it dimmed.
    {"ClockSetBack", -3600, "+46800", true, false, ""},
    {"EndFarBeyondAnyCountdown", 600, "1e300", true, false, ""},
};

class CoinShopOpening : public CoinShop, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(CoinShopOpening, StampAndCountdownEndDecideTheButton) {
    const OpeningCase& c = GetParam();
    if (c.stampAge == kNoDate) {
        const int v[6] = {2025, 13, 40, 25, 61, 99};
        writeStamp(v);
    } else if (c.stampAge != kUnset) {
        writeStampAgo(c.stampAge);
    }
    const std::string end = c.end;
    if (!end.empty() && (end[0] == '+' || end[0] == '-'))
        setCountdownEnd(static_cast<double>(now() + std::stoll(end)));
    else if (!end.empty())
        UserDefault::getInstance().setStringForKey("TimeOfVideo1", end);
    const std::string before = stamp();
    const std::tm opened = WallClock::getInstance().localtime(now());

    ShopScreenCoin* shop = open();
    EXPECT_EQ(dimmed(shop), c.countsDown);
    EXPECT_EQ(available(shop), !c.countsDown);
    if (c.stampRenewed) {
        EXPECT_EQ(stamp(), std::to_string(opened.tm_year + 1900) + " " + std::to_string(opened.tm_mon + 1) + " " +
                               std::to_string(opened.tm_mday) + " " + std::to_string(opened.tm_hour) + " " +
                               std::to_string(opened.tm_min) + " " + std::to_string(opened.tm_sec) + " ");
    } else {
        EXPECT_EQ(stamp(), before);
    }
    if (*c.logLine) {
        EXPECT_TRUE(logged(c.logLine));
    }
    // Whatever was stored, the label never shows a time below zero.
    step(120);
    EXPECT_EQ(label(shop).find('-'), std::string::npos) << label(shop);
}

INSTANTIATE_TEST_SUITE_P(StoredTimes, CoinShopOpening, ::testing::ValuesIn(kOpenings),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.name; });

TEST_F(CoinShop, CountdownEndsAtTheFirstTickThatReachesZeroOrLess) {
    writeStampAgo(60);
    // Half a second more than one whole second: no tick lands on exactly 0.
    setCountdownEnd(static_cast<double>(now()) + 1.5);
    ShopScreenCoin* shop = open();
    EXPECT_EQ(label(shop), "00:00:01");
    EXPECT_TRUE(dimmed(shop));
    step(60 - 31);
    EXPECT_TRUE(available(shop));
    EXPECT_EQ(label(shop), "00:00:00");
}

TEST_F(CoinShop, RewardStartsTwelveHoursFromNowAndLeavesTheStamp) {
    ShopScreenCoin* shop = open();
    ASSERT_TRUE(available(shop));
    const std::string stamped = stamp();
    shop->StartTimer(0);
    EXPECT_TRUE(dimmed(shop));
    EXPECT_EQ(label(shop), "12:00:00");
    EXPECT_EQ(UserDefault::getInstance().persistedValue("TimeOfVideo1"), std::to_string(now() + 43200));
    EXPECT_EQ(stamp(), stamped);
    step(60);
    EXPECT_EQ(label(shop), "11:59:59");

    // A coin shop opened later within the 12 h resumes from the stored end.
    WallClock::getInstance().advance(59 * 60);
    ShopScreenCoin* later = open();
    EXPECT_EQ(label(later), "11:00:59");
}

TEST_F(CoinShop, DimmedButtonStillOpensTheVideoPopup) {
    writeStampAgo(60);
    setCountdownEnd(static_cast<double>(now() + 100));
    ShopScreenCoin* shop = open();
    ASSERT_TRUE(dimmed(shop));
    tapOn(shop->getVideoButton());
    EXPECT_NE(dynamic_cast<WatchvideoPop*>(shop->getChildByTag(kPopupTag)), nullptr);
    EXPECT_EQ(shop->getChildByTag(kPopupTag)->getLocalZOrder(), kPopupZOrder);
    // While it is up the button opens no second one.
    Node* popup = shop->getChildByTag(kPopupTag);
    shop->buttonCallback(shop->getVideoButton());
    EXPECT_EQ(shop->getChildByTag(kPopupTag), popup);
    EXPECT_EQ(shop->getChildrenCount(), 3u);  // panel, menu, popup
}

TEST_F(CoinShop, StandAloneDrawsItsOwnFrameAndOnlyItsHomeClearsTheFlag) {
    Scene* scene = runEmptyScene();
    isOpenFromMinigame = true;
    auto* alone = ShopScreenCoin::create();
    scene->addChild(alone, kPopupZOrder, kPopupTag);
    ASSERT_TRUE(alone->isStandAlone());
    ASSERT_NE(alone->chrome().coinLabel, nullptr);
    EXPECT_FLOAT_EQ(alone->chrome().background->getScaleX(), 1.2f);
    shop_test::setCoins(321);
    step(1);
    EXPECT_EQ(alone->chrome().coinLabel->getString(), "321");
    tapOn(alone->chrome().home);
    EXPECT_FALSE(isOpenFromMinigame);
    EXPECT_EQ(scene->getChildByTag(kPopupTag), nullptr);

    // Inside the frame it draws none of that, and the frame's close leaves
    // the flag as it was.
    isOpenFromMinigame = false;
    ShopScreenCoin* inside = open();
    EXPECT_FALSE(inside->isStandAlone());
    EXPECT_EQ(inside->chrome().background, nullptr);
    isOpenFromMinigame = true;
    auto* frame = dynamic_cast<MainShopScreen*>(inside->getParent());
    tapOn(frame->chrome().home);
    EXPECT_TRUE(isOpenFromMinigame);
}

TEST_F(CoinShop, ItsOwnPanelDecaysTheNeedsAsWell) {
    UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel1", 50);
    ShopScreenCoin* shop = open();
    SettingPanal* own = shop->getStatusPanel();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getPosition(), Vec2(100000, 9000000));
    EXPECT_EQ(own->getLocalZOrder(), kStatusPanelZOrder);
    // The bathroom's panel and the coin shop's each count their 1800 frames.
    step(1800);
    EXPECT_EQ(NativeInterface::GetProgress(1), 48);
}

}  // namespace
