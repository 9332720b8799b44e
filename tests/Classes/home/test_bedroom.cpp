// The bedroom: what it restores on entry, the light rule that decides how the
// cat lies in the bed, the sleep the status panel counts, and its objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "RoomFixture.h"

#include "core/GameConstants.h"
#include "core/StoreKeys.h"
#include "home/BedRoomView.h"
#include "hospital/HospitalRecepScreen.h"
#include "minigames/physics/BedDream.h"
#include "minigames/physics/GameOverSceneBedDream.h"
#include "shop/MainShopScreen.h"

using namespace eng;
using room_testing::RoomFixture;

namespace {

constexpr int kFramesPer5s = 300;
const std::vector<std::string> kAsleep = {"sleeped1", "sleeped2"};
const std::vector<std::string> kLyingStill = {"sleeped_still1", "sleeped_still2"};
const std::vector<std::string> kLyingAwake = {"sleep2"};
const std::vector<std::string> kBored = {"still_bored1", "still_bored2", "sit_in_floor_bored"};
const std::vector<std::string> kInjury = {"injury1", "injury2", "injury3", "injury4", "injury_still"};

enum class LightHint { None, Lamp, Window };

class BedRoom : public RoomFixture {
protected:
    // The needs that keep `hint` through the cat's per-frame refresh.
    void needsFor(int hint) {
        switch (hint) {
            case 2: setNeeds(50, 10, 50, 50); break;
            case 3: setNeeds(50, 50, 10, 50); break;
            case 4: setNeeds(50, 50, 50, 10); break;
            default: setNeeds(50, 50, 50, 50); break;
        }
        popUpNumber = hint;
    }

    BedRoomView* enterWith(bool night, bool windowClosed, bool lampOff, bool sleeping = false) {
        IsNightView = night;
        setKey(StoreKeys::kIsWindow, windowClosed);
        setKey(StoreKeys::kIsLampBed, lampOff);
        setKey(StoreKeys::kIsCatSleeping, sleeping);
        room = enter<BedRoomView>();
        return room;
    }

    SkeletonAnimation* cat() const { return room->cat(); }
    const std::vector<std::string>& idleList() const { return room->catActor()->idleList; }

    // Picks the cat on the floor up and lets it go over the bed.
    void dropIntoBed() {
        const Vec2 grab = centreOf(cat());
        const Vec2 offset = cat()->getPosition() - grab;
        dragRoom(room, grab, Vec2(465, 320) - offset);
    }

    LightHint lightHintShown() const {
        if (room->lightHint->getScale() < 1) return LightHint::None;
        const std::string& file = room->lightHint->getFileName();
        if (file.rfind("bdr_hint_light_", 0) == 0) return LightHint::Lamp;
        if (file.rfind("bdr_hint_window_", 0) == 0) return LightHint::Window;
        ADD_FAILURE() << "light hint shows " << file;
        return LightHint::None;
    }

    bool increasingSleep() const { return room->isScheduled("IncreaseSleep"); }

    BedRoomView* room = nullptr;
};

// ---------------------------------------------------------------- entry

struct EntryCase {
    const char* name;
    bool night, windowClosed, lampOff, sleeping;
    const char* windowPicture;
    const char* lampPicture;
    const char* viewPicture;
    bool darkOverlay, lampOverlay;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class BedRoomEntry : public BedRoom, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BedRoomEntry, RestoresWindowLampAndOverlays) {
    const EntryCase& c = GetParam();
    enterWith(c.night, c.windowClosed, c.lampOff, c.sleeping);
    EXPECT_EQ(room->window->getFileName(), c.windowPicture);
    EXPECT_EQ(room->lamp->getFileName(), c.lampPicture);
    EXPECT_EQ(room->windowBack->getFileName(), c.viewPicture);
    EXPECT_EQ(room->lightOffOverlay->isVisible(), c.darkOverlay);
    EXPECT_EQ(room->lightOnOverlay->isVisible(), c.lampOverlay);
    EXPECT_EQ(room->isCatOnBed, c.sleeping);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BedRoomEntry,
    ::testing::Values(
        EntryCase{"DayOpenLampOn", false, false, false, false, "bdr_window_open.png", "bdr_table_lamp_on.png",
                  "bdr_window_back_day.png", false, false},
        EntryCase{"DayOpenLampOff", false, false, true, false, "bdr_window_open.png", "bdr_table_lamp_off.png",
                  "bdr_window_back_day.png", false, false},
        EntryCase{"DayClosedLampOff", false, true, true, false, "bdr_window_close.png", "bdr_table_lamp_off.png",
                  "bdr_window_back_day.png", true, false},
        EntryCase{"NightOpenLampOn", true, false, false, false, "bdr_window_open.png", "bdr_table_lamp_on.png",
                  "bdr_window_back_night.png", false, true},
        EntryCase{"NightOpenLampOff", true, false, true, false, "bdr_window_open.png", "bdr_table_lamp_off.png",
                  "bdr_window_back_night.png", true, false},
        // A cat left asleep forces the window shut and the lamp off.
        EntryCase{"SleeperByDay", false, false, false, true, "bdr_window_close.png", "bdr_table_lamp_off.png",
                  "bdr_window_back_day.png", true, false},
        EntryCase{"SleeperAtNight", true, false, false, true, "bdr_window_close.png", "bdr_table_lamp_off.png",
                  "bdr_window_back_night.png", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BedRoom, BuildsTheRoomNarrowedWithItsPanelAndCat) {
    enterWith(false, false, false);
    EXPECT_EQ(WhichLavel, 4);
    EXPECT_EQ(room->statusPanel->getLocalZOrder(), kStatusPanelZOrder);
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(room->getScaleY(), 1.0f);
    EXPECT_EQ(cat()->getPosition(), Vec2(250, 48));
    EXPECT_EQ(cat()->getLocalZOrder(), 10);
    EXPECT_EQ(room->lightHint->getLocalZOrder(), 11);
    EXPECT_EQ(room->dreamBubble->getLocalZOrder(), 11);
    EXPECT_EQ(room->lightOffOverlay->getLocalZOrder(), 999);
    EXPECT_EQ(room->blanket->getLocalZOrder(), 5);
    EXPECT_EQ(room->shopButton->getScale(), 0.0f);
    EXPECT_EQ(current(cat()), "still1");
    EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
    EXPECT_TRUE(room->isScheduled(CatActor::kIdleKey));
    // The dream bubble bobs, hidden, until the cat dreams.
    EXPECT_EQ(room->dreamBubble->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(room->sleepParticle->isVisible());
    // The bedroom's cache keeps the parse for the next visit.
    enterWith(false, false, false);
    EXPECT_EQ(skeletonLoads, 1);
}

TEST_F(BedRoom, RestoredSleeperLiesInTheBedSilentlyCountingSleep) {
    enterWith(false, false, false, true);
    EXPECT_EQ(cat()->getPosition(), Vec2(465, 180));
    EXPECT_EQ(cat()->getLocalZOrder(), 2);
    EXPECT_EQ(current(cat()), "sleeped1");
    EXPECT_EQ(idleList(), kAsleep);
    EXPECT_TRUE(PlayExpressionSound);
    EXPECT_TRUE(key(StoreKeys::kIsWindow));
    EXPECT_TRUE(key(StoreKeys::kIsLampBed));
    EXPECT_TRUE(increasingSleep());
    EXPECT_FALSE(room->isScheduled(CatActor::kHintKey));
    step(kFramesPer5s * 2);
    const auto effects = effectsSince();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sleeped1.mp3"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sleeped2.mp3"), 0) << "the sleeper is silent";
    EXPECT_EQ(room->catActor()->hintBubble->getScale(), 0.0f);
}

TEST_F(BedRoom, WithoutItsFilesTheCatIsAPlaceholderAndTheSleepSignsAreInert) {
    CatActor::setSkeletonLoader(nullptr);
    needsFor(4);
    enterWith(true, false, true);
    EXPECT_TRUE(logged("Skeleton cat_slot_bad_room.json"));
    EXPECT_TRUE(logged("plist not found: Sleeping.plist"));
    ASSERT_NE(room->sleepParticle, nullptr);
    dropIntoBed();
    EXPECT_TRUE(room->isCatOnBed);
    EXPECT_TRUE(key(StoreKeys::kIsCatSleeping));
    step(3 * 60);
}

struct HintCase {
    const char* name;
    bool sleeping;
    bool lampOff;
    int hintBefore;
    int needsAll;
    int health;
    int hintAfter;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class BedRoomEntryHint : public BedRoom, public ::testing::WithParamInterface<HintCase> {};

TEST_P(BedRoomEntryHint, FollowsTheEntryAndCalmRules) {
    const HintCase& c = GetParam();
    setNeeds(c.health, c.needsAll, c.needsAll, c.needsAll);
    popUpNumber = c.hintBefore;
    enterWith(false, false, c.lampOff, c.sleeping);
    EXPECT_EQ(popUpNumber, c.hintAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BedRoomEntryHint,
    ::testing::Values(HintCase{"AwakeCalmClearsTheToilet", false, true, 1, 90, 90, 0},
                      HintCase{"AwakeCalmKeepsTheHospital", false, true, 5, 90, 90, 5},
                      HintCase{"SleeperKeepsItsHint", true, true, 1, 90, 90, 1},
                      HintCase{"NeedBelow15", false, true, 0, 90, 10, 1},
                      HintCase{"NoneBelow15KeepsTheHint", false, false, 1, 50, 50, 1},
                      HintCase{"HospitalStays", false, false, 5, 50, 10, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the light rule

enum class InBed { Floor, Asleep, InBedAfterDrop };
enum class Event { Drop, Lamp, Window, Tap };

struct LightCase {
    const char* name;
    bool night, windowClosed, lampOff;
    int hint;
    InBed start;
    Event event;
    std::vector<std::string> idle;
    bool sleeping, muted, increaseSleep, onBed;
    LightHint lightHint;
    const char* animation = nullptr;  // the current animation right after the event, when it matters
    bool rewritesSleeping = true;     // the event writes (and flushes) "IsCatSleeping"
};
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class BedRoomLight : public BedRoom, public ::testing::WithParamInterface<LightCase> {};

TEST_P(BedRoomLight, DecidesHowTheCatLiesInTheBed) {
    const LightCase& c = GetParam();
    needsFor(c.hint);
    enterWith(c.night, c.windowClosed, c.lampOff, c.start == InBed::Asleep);
    popUpNumber = c.hint;
    if (c.start == InBed::InBedAfterDrop) {
        dropIntoBed();
        ASSERT_TRUE(room->isCatOnBed);
    }
    step(1);

    const int flushesBefore = flushes();
    switch (c.event) {
        case Event::Drop: dropIntoBed(); break;
        case Event::Lamp: tapRoom(room, centreOf(room->lamp)); break;
        case Event::Window: tapRoom(room, centreOf(room->window)); break;
        case Event::Tap: tapRoom(room, centreOf(cat())); break;
    }
    if (c.animation) {
        EXPECT_EQ(current(cat()).rfind(c.animation, 0), 0u) << current(cat());
    }
    EXPECT_EQ(idleList(), c.idle);
    EXPECT_EQ(room->isCatOnBed, c.onBed);
    EXPECT_EQ(key(StoreKeys::kIsCatSleeping), c.sleeping);
    if (c.rewritesSleeping) {
        EXPECT_GT(flushes(), flushesBefore);
    } else {
        EXPECT_EQ(flushes(), flushesBefore);
    }
    EXPECT_EQ(PlayExpressionSound, c.muted);
    EXPECT_EQ(increasingSleep(), c.increaseSleep);
    if (c.onBed) {
        EXPECT_EQ(cat()->getPosition(), Vec2(465, 180));
        EXPECT_EQ(cat()->getLocalZOrder(), 2);
    }

    step(kFramesPer5s - 10);
    EXPECT_EQ(room->lightHint->getScale(), 0.0f) << "not before 5 s";
    step(20);
    EXPECT_EQ(lightHintShown(), c.lightHint);

    // The sleeping flag reached the disk.
    restartProcess();
    EXPECT_EQ(key(StoreKeys::kIsCatSleeping), c.sleeping);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BedRoomLight,
    ::testing::Values(
        // Dropped into the bed.
        LightCase{"DropDarkAtNightSleeps", true, false, true, 3, InBed::Floor, Event::Drop, kAsleep, true, true, true,
                  true, LightHint::None, "sleep1"},
        LightCase{"DropDarkHungryLiesStill", false, true, true, 2, InBed::Floor, Event::Drop, kLyingStill, false,
                  false, false, true, LightHint::None, "sleep1"},
        LightCase{"DropDarkNeedingTheToiletLiesStill", true, false, true, 1, InBed::Floor, Event::Drop, kLyingStill,
                  false, false, false, true, LightHint::None},
        LightCase{"DropUnderTheLampLiesAwake", true, false, false, 0, InBed::Floor, Event::Drop, kLyingAwake, false,
                  false, false, true, LightHint::Lamp},
        LightCase{"DropByDayLampOnAsksForTheLamp", false, false, false, 4, InBed::Floor, Event::Drop, kLyingStill,
                  false, false, false, true, LightHint::Lamp},
        LightCase{"DropByDayLampOffAsksForTheWindow", false, false, true, 4, InBed::Floor, Event::Drop, kLyingStill,
                  false, false, false, true, LightHint::Window},
        LightCase{"DropWithAnAilmentLandsOnTheFloor", true, false, true, 5, InBed::Floor, Event::Drop, kInjury, false,
                  false, false, false, LightHint::None},
        // The lamp over the cat in the bed.
        LightCase{"LampOnWakesTheSleeperWhoStaysMuted", false, false, false, 4, InBed::Asleep, Event::Lamp,
                  kLyingAwake, false, true, false, true, LightHint::Lamp},
        LightCase{"LampOffPutsItToSleep", true, false, false, 4, InBed::InBedAfterDrop, Event::Lamp, kAsleep, true,
                  true, true, true, LightHint::None, "sleep1"},
        LightCase{"LampOffHungryStaysStill", true, false, false, 2, InBed::InBedAfterDrop, Event::Lamp, kLyingStill,
                  false, false, false, true, LightHint::None},
        LightCase{"LampByDayOnlyAsksForTheWindow", false, false, false, 4, InBed::InBedAfterDrop, Event::Lamp,
                  kLyingStill, false, false, false, true, LightHint::Window, nullptr, false},
        // The window over the cat in the bed.
        LightCase{"WindowOpenedByDayWakesWithAStart", false, false, false, 4, InBed::Asleep, Event::Window,
                  kLyingStill, false, false, false, true, LightHint::Window, "sleeped_accidental_wakup"},
        LightCase{"WindowOpenedAtNightSleepsOn", true, false, false, 4, InBed::Asleep, Event::Window, kAsleep, true,
                  true, true, true, LightHint::None, "sleep1"},
        LightCase{"WindowClosedInTheDarkSleeps", false, false, true, 3, InBed::InBedAfterDrop, Event::Window, kAsleep,
                  true, true, true, true, LightHint::None},
        LightCase{"WindowClosedUnderTheLampLiesAwake", false, false, false, 3, InBed::InBedAfterDrop, Event::Window,
                  kLyingAwake, false, false, false, true, LightHint::Lamp},
        // A tap on the sleeper takes it out of the bed; the hint check runs on.
        LightCase{"TapWakesTheSleeper", false, false, false, 4, InBed::Asleep, Event::Tap, kBored, false, false,
                  true, false, LightHint::None, "slap_hit"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- sleep and the panel

TEST_F(BedRoom, AsleepTheSleepNeedRisesByTwoAndTheOthersFallByOne) {
    setNeeds(50, 50, 50, 50);
    enterWith(true, false, true, true);
    const int hint = popUpNumber;
    // The entry frame was the panel's first.
    step(SettingPanal::kFramesPerDecay - 2);
    EXPECT_EQ(need(4), 50);
    step(1);
    EXPECT_EQ(need(1), 49);
    EXPECT_EQ(need(2), 49);
    EXPECT_EQ(need(3), 49);
    EXPECT_EQ(need(4), 52);
    EXPECT_EQ(popUpNumber, hint);
    step(SettingPanal::kFramesPerDecay);
    EXPECT_EQ(need(4), 54);
    EXPECT_EQ(need(1), 48);
}

TEST_F(BedRoom, OnlyTheSleepCheckRunsEverySecondAndItChangesNoNeed) {
    setNeeds(50, 10, 50, 50);
    popUpNumber = 3;
    enterWith(true, false, true, true);
    room->IncreaseSleep(1);
    EXPECT_EQ(popUpNumber, 2);
    EXPECT_EQ(need(2), 10);
    popUpNumber = 5;
    room->IncreaseSleep(1);
    EXPECT_EQ(popUpNumber, 5);
}

// ---------------------------------------------------------------- touches

TEST_F(BedRoom, DraggingTheSleeperOutStopsTheSleepAndItsSigns) {
    RandomSource::getInstance().queueRand(3);  // the dream bubble, not the particle
    needsFor(4);
    enterWith(true, false, true, true);
    step(130);
    EXPECT_EQ(room->dreamBubble->getScale(), 1.0f);
    const Vec2 grab = centreOf(cat());
    touchDown(onScreen(room, grab).x, onScreen(room, grab).y);
    step(1);
    const Vec2 away = onScreen(room, grab + Vec2(300, 100));
    touchMove(away.x, away.y);
    step(1);
    EXPECT_FALSE(increasingSleep());
    EXPECT_EQ(room->dreamBubble->getScale(), 0.0f);
    EXPECT_EQ(room->dreamBubble->getNumberOfRunningActions(), 0u) << "the bob ends too";
    EXPECT_EQ(cat()->getLocalZOrder(), 6);
    EXPECT_EQ(current(cat()), "cat_pick");
    touchUp(away.x, away.y);
    step(40);
    EXPECT_FALSE(room->isCatOnBed);
    EXPECT_FLOAT_EQ(cat()->getPositionY(), 48);
    EXPECT_FALSE(key(StoreKeys::kIsCatSleeping));
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
    EXPECT_NE(current(cat()), "slap_hit") << "a drag is no tap";
}

TEST_F(BedRoom, TheDreamBubbleOpensTheRunnerWhoseHomeHidesIt) {
    RandomSource::getInstance().queueRand(3);
    needsFor(4);
    enterWith(true, false, true, true);
    step(130);
    SCORE = 7;
    CoinCount = 9;
    PlayExpressionSound = false;
    tapRoom(room, centreOf(room->dreamBubble));
    auto* runner = dynamic_cast<BedDream*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getLocalZOrder(), kTopPopupZOrder);
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(CoinCount, 0);
    EXPECT_TRUE(played("btn.mp3"));
    const auto music = musicSince();
    EXPECT_NE(std::find(music.begin(), music.end(), "music play dream_game_bg_dog.mp3 loop=1"), music.end());

    // The room ignores touches under the runner.
    tapRoom(room, centreOf(room->lamp));
    EXPECT_EQ(room->lamp->getFileName(), "bdr_table_lamp_off.png");

    auto* result = testing_support::findFirst<GameOverSceneBedDream>(runner);
    ASSERT_NE(result, nullptr);
    const int before = flushes();
    const int sleepBefore = need(4);
    const size_t soundsBefore = sounds().size();
    result->menuHomeCallback(nullptr);
    EXPECT_EQ(room->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(room->dreamBubble->getScale(), 0.0f);
    EXPECT_GT(flushes(), before);
    EXPECT_EQ(need(4), sleepBefore) << "the home stores the sleep need unchanged";
    EXPECT_EQ(musicSince(soundsBefore),
              (std::vector<std::string>{"music stop", "music play bathroom_bg.mp3 loop=1"}));
    tapRoom(room, centreOf(room->lamp));
    EXPECT_EQ(room->lamp->getFileName(), "bdr_table_lamp_on.png");
}

TEST_F(BedRoom, TheWardrobeShowsTheShopButtonWhichOpensTheWardrobePage) {
    popUpNumber = 0;
    enterWith(false, false, false);
    tapRoom(room, Vec2(835, 555));
    EXPECT_EQ(room->getChildByTag(kPopupTag), nullptr) << "the hidden button is out of reach";
    EXPECT_TRUE(room->isWardrobeOpen) << "the tap went on to the wardrobe";
    EXPECT_EQ(room->wardrobe->getFileName(), "bdr_wardrobe_open.png");
    EXPECT_EQ(current(cat()).rfind("exited", 0), 0u);
    step(30);
    EXPECT_FLOAT_EQ(room->shopButton->getScale(), 1.0f);

    tapRoom(room, centreOf(room->shopButton));
    auto* shop = dynamic_cast<MainShopScreen*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), kHighPopupZOrder);
    EXPECT_EQ(shop->cameFrom, 4);
    EXPECT_TRUE(PlayExpressionSound);
    EXPECT_TRUE(room->isWardrobeOpen) << "the wardrobe under the button is not tapped";

    Node close;
    close.setTag(0);
    shop->buttonAction(&close);
    EXPECT_FALSE(PlayExpressionSound);
    step(1);
    tapRoom(room, centreOf(room->wardrobe) + Vec2(0, -150));
    EXPECT_TRUE(room->isWardrobeOpen) << "not while the button still bounces";
    step(12);
    tapRoom(room, centreOf(room->wardrobe) + Vec2(0, -150));
    EXPECT_FALSE(room->isWardrobeOpen);
    step(2);
    EXPECT_EQ(room->shopButton->getScale(), 0.0f);
}

TEST_F(BedRoom, FrameWobblesOnceAndTheCatAnswersAngryWhileAnAilmentWaits) {
    popUpNumber = 5;
    enterWith(false, false, false);
    tapRoom(room, centreOf(room->wallFrame));
    EXPECT_TRUE(played("photo_frame.mp3"));
    EXPECT_EQ(current(cat()).rfind("angry", 0), 0u);
    const int n = std::stoi(current(cat()).substr(5));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 5);
    EXPECT_TRUE(played(current(cat()) + ".mp3"));
    const size_t mark = sounds().size();
    tapRoom(room, centreOf(room->wallFrame));
    EXPECT_FALSE(played("photo_frame.mp3", mark)) << "still tilting";
    step(40);
    EXPECT_FLOAT_EQ(room->wallFrame->getRotation(), 0.0f);
}

TEST_F(BedRoom, LampAndDrawersAreSeparateTargets) {
    enterWith(true, false, false);
    cat()->setPosition(700, 48);  // out of the way of the table
    tapRoom(room, centreOf(room->lamp));
    EXPECT_TRUE(key(StoreKeys::kIsLampBed));
    EXPECT_TRUE(room->lightOffOverlay->isVisible());
    EXPECT_FALSE(room->isUpperDrawerOpen);
    tapRoom(room, centreOf(room->upperDrawer));
    tapRoom(room, centreOf(room->lowerDrawer));
    EXPECT_TRUE(room->isUpperDrawerOpen);
    EXPECT_TRUE(room->isLowerDrawerOpen);
    EXPECT_EQ(room->upperDrawer->getFileName(), "bdr_drawer_up_open.png");
    EXPECT_EQ(room->lowerDrawer->getFileName(), "bdr_drawer_down_open.png");
    EXPECT_TRUE(key(StoreKeys::kIsLampBed)) << "the drawers are not the lamp";
    tapRoom(room, centreOf(room->upperDrawer));
    EXPECT_FALSE(room->isUpperDrawerOpen);
    EXPECT_TRUE(played("kitchen_cupboard_shut.mp3"));
    // By day with the window open the lamp changes no overlay.
    IsNightView = false;
    room->lightOffOverlay->setVisible(false);
    tapRoom(room, centreOf(room->lamp));
    EXPECT_FALSE(room->lightOffOverlay->isVisible());
    EXPECT_FALSE(room->lightOnOverlay->isVisible());
}

TEST_F(BedRoom, IgnoresTouchesUnderAPopupAndLogsStrayTouches) {
    enterWith(false, false, false);
    tapRoom(room, Vec2(950, 650));
    EXPECT_TRUE(logged("touch ended at 950,650"));
    Node* popup = Node::create();
    room->statusPanel->addChild(popup, 1, kPopupTag);
    tapRoom(room, centreOf(room->lamp));
    EXPECT_FALSE(key(StoreKeys::kIsLampBed));
}

TEST_F(BedRoom, TheHospitalBubbleOpensTheReceptionWhoseCuredLeavingSettlesTheAilment) {
    popUpNumber = 5;
    whichInjary = 2;
    IsTreatMentDone = false;
    setKey(StoreKeys::isHospitalView(2), true);
    enterWith(false, false, false);
    EXPECT_FLOAT_EQ(slotAlpha(cat(), "other/tail_tail_hurt"), 1.0f);
    CatActor& actor = *room->catActor();
    actor.hintBubble->setPosition(600, 500);
    actor.hintBubble->setScale(1);
    tapRoom(room, Vec2(620, 520));
    auto* reception = dynamic_cast<HospitalRecepScreen*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(reception->getLocalZOrder(), kPopupZOrder);
    EXPECT_TRUE(PlayExpressionSound);

    IsTreatMentDone = true;
    step(1);  // as a finished treatment leaves it: the reception discharges the cat
    reception->buttonAction(nullptr);
    step(100);  // the reception goes after the cat's "bye_bye"
    EXPECT_EQ(room->getChildByTag(kPopupTag), nullptr);
    EXPECT_EQ(popUpNumber, 0);
    EXPECT_EQ(whichInjary, 0);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_FLOAT_EQ(slotAlpha(cat(), "other/tail_tail_hurt"), 0.0f);
    restartProcess();
    EXPECT_FALSE(key(StoreKeys::isHospitalView(2)));
}

}  // namespace
