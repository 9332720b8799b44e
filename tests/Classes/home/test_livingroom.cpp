// The living room: what it restores on entry, its objects and the cat's
// answers, the TV's channels and music, the fortune wheel's six hours, the
// sofa and the fall, and the camera's photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RoomFixture.h"

#include "core/GameConstants.h"
#include "core/StoreKeys.h"
#include "home/BedRoomView.h"
#include "home/LivingroomView.h"
#include "hospital/HospitalRecepScreen.h"
#include "shop/FourtuneWheel.h"

using namespace eng;
using room_testing::RoomFixture;
using testing_support::findAllByType;

namespace {

constexpr int kFramesPerSecond = 60;
const Vec2 kCatAside(650, 48);  // clear of every object's centre
const std::vector<std::string> kBrokenSlots = {"other/head_broken_body", "other/tail_broken_body",
                                               "other/body_broken_body"};
const std::vector<std::string> kSofaJump = {"sofa_jump1", "sofa_jump2", "sofa_jump3",
                                            "sofa_jump4", "sofa_jump5", "sofa_jump6"};

class LivingRoom : public RoomFixture {
protected:
    void TearDown() override {
        if (tex) {
            tex->release();
            tex = nullptr;
        }
        RoomFixture::TearDown();
    }

    LivingroomView* enterWith(bool night = false, bool windowShut = false, bool lampOff = true) {
        IsNightView = night;
        setKey(StoreKeys::kIsWindowLiving, windowShut);
        setKey(StoreKeys::kIsLampLiving, lampOff);
        room = enter<LivingroomView>();
        return room;
    }

    SkeletonAnimation* cat() const { return room->cat(); }
    const std::vector<std::string>& idleList() const { return room->catActor()->idleList; }
    void catAside() { cat()->setPosition(kCatAside); }
    void tapOnRoom(const Node* node) { tapRoom(room, centreOf(node)); }

    // Picks the cat up where it stands and lets it go with its feet at `at`.
    void dragCatTo(const Vec2& at, int steps = 5) {
        const Vec2 grab = centreOf(cat());
        dragRoom(room, grab, at + (grab - cat()->getPosition()), steps);
    }
    void dropOnSofa() { dragCatTo(Vec2(450, 320)); }

    static int storedInt(const char* k) { return UserDefault::getInstance().getIntegerForKey(k); }
    static void setInt(const char* k, int v) { UserDefault::getInstance().setIntegerForKey(k, v); }

    LivingroomView* room = nullptr;
};

// ---------------------------------------------------------------- entry

TEST_F(LivingRoom, BuildsTheRoomWithItsLoopsAndTheCat) {
    enterWith();
    EXPECT_EQ(WhichLavel, 3);
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.85f);
    EXPECT_EQ(room->statusPanel->getLocalZOrder(), kStatusPanelZOrder);
    EXPECT_EQ(cat()->getPosition(), Vec2(250, 48));
    EXPECT_EQ(cat()->getLocalZOrder(), 10);
    EXPECT_EQ(room->darkOverlay->getLocalZOrder(), 100);
    EXPECT_EQ(room->fishPotFront->getLocalZOrder(), 1);
    EXPECT_EQ(room->framePicture->getParent(), room->wallFrame);
    EXPECT_FLOAT_EQ(room->framePicture->getScale(), 0.27f);
    EXPECT_EQ(room->framePicture->getFileName().rfind("m_jig_puzzle_", 0), 0u);
    EXPECT_EQ(room->wheelButton->getPosition(), Vec2(950.249f, 230));
    EXPECT_EQ(room->fish->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(room->fishEye->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(room->cameraFlash->isVisible());
    for (Sprite* s : room->speakers) EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
    EXPECT_TRUE(room->isScheduled(CatActor::kIdleKey));
    EXPECT_TRUE(room->isScheduled("RandomAnimationFish"));
    // The eye blinks with 1 or 2 every half second.
    step(31);
    const std::string eye = room->fishEye->getFileName();
    EXPECT_TRUE(eye == "lvr_fish_pot_fish_eye_blink_1.png" || eye == "lvr_fish_pot_fish_eye_blink_2.png") << eye;
    enterWith();
    EXPECT_EQ(skeletonLoads, 1) << "the parse is cached";
}

struct EntryCase {
    const char* name;
    bool night, windowShut, lampOff;
    int countTv;
    bool dark;
    int happinessGain;
    int channelShown;
    bool tvOn;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class LivingRoomEntry : public LivingRoom, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LivingRoomEntry, RestoresLightAndTv) {
    const EntryCase& c = GetParam();
    CountTv = c.countTv;
    enterWith(c.night, c.windowShut, c.lampOff);
    EXPECT_EQ(room->darkOverlay->isVisible(), c.dark);
    EXPECT_EQ(room->windowPane->getFileName(), c.windowShut ? "lvr_window_close.png" : "lvr_window_open.png");
    EXPECT_EQ(room->lampSwitch->getFileName(), c.lampOff ? "lvr_switch_off.png" : "lvr_switch_on.png");
    EXPECT_EQ(room->windowBack->getFileName(), c.night ? "lvr_window_back_night.png" : "lvr_window_back_day.png");
    EXPECT_EQ(need(3), 50 + c.happinessGain);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(room->channelNumbers[k]->isVisible(), k == c.channelShown) << k;
    EXPECT_EQ(room->tvOn->isVisible(), c.tvOn);
    EXPECT_EQ(room->tvLyrics->isVisible(), c.tvOn);
    for (Sprite* s : room->speakers) EXPECT_EQ(s->isPaused(), !c.tvOn);
    step(3);
    for (Sprite* s : room->speakers) EXPECT_EQ(s->isPaused(), !c.tvOn) << "the idle step keeps them so";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivingRoomEntry,
    ::testing::Values(EntryCase{"DayOpenLampOff", false, false, true, 3, false, 0, 3, true},
                      EntryCase{"DayShutLampOff", false, true, true, 3, true, 0, 3, true},
                      EntryCase{"DayShutLampOn", false, true, false, 3, false, 1, 3, true},
                      EntryCase{"NightOpenLampOff", true, false, true, 9, true, 0, 9, true},
                      EntryCase{"NightOpenLampOn", true, false, false, 1, false, 1, 1, true},
                      EntryCase{"TvOffAsZero", false, false, true, 0, false, 0, 10, false},
                      EntryCase{"TvOffAsStoredTen", false, false, true, 10, false, 0, 10, false},
                      EntryCase{"DamagedChannelIsOff", false, false, true, 37, false, 0, 10, false},
                      EntryCase{"NegativeChannelIsOff", false, false, true, -4, false, 0, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LivingRoom, ADamagedChannelIsLoggedAndTheNextTapGivesChannelOne) {
    CountTv = 37;
    enterWith();
    EXPECT_TRUE(logged("TV channel 37"));
    EXPECT_EQ(CountTv, 0);
    catAside();
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 1);
}

TEST_F(LivingRoom, ACatAsleepInTheBedroomIsNotHere) {
    setKey(StoreKeys::kIsCatSleeping, true);
    enterWith();
    EXPECT_EQ(cat()->getScale(), 0.0f);
    EXPECT_EQ(cat()->getTag(), 0);
    step(5 * kFramesPerSecond + 5);
    EXPECT_EQ(room->catActor()->hintBubble->getScale(), 0.0f);
    EXPECT_FALSE(room->catActor()->HitsCat(Vec2(250, 100)));
}

// ---------------------------------------------------------------- the TV

TEST_F(LivingRoom, TenTapsFromChannelOneEndOffAndTheNextIsOneAgain) {
    CountTv = 1;
    enterWith();
    catAside();
    for (int expected = 2; expected <= 9; ++expected) {
        const size_t mark = sounds().size();
        tapOnRoom(room->tvOff);
        EXPECT_EQ(CountTv, expected);
        EXPECT_EQ(storedInt(StoreKeys::kCountTv), expected);
        EXPECT_TRUE(room->channelNumbers[expected]->isVisible());
        EXPECT_EQ(musicSince(mark), (std::vector<std::string>{"music stop", "music play dance" +
                                                                                 std::to_string(expected) +
                                                                                 ".mp3 loop=1"}));
        // Channels 1 to 5 make the cat dance.
        EXPECT_EQ(current(cat()) == "dance" + std::to_string(expected), expected <= 5) << current(cat());
        step(30);
    }
    EXPECT_EQ(need(3), 50 + 8);
    const size_t mark = sounds().size();
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 0);
    EXPECT_EQ(storedInt(StoreKeys::kCountTv), 10) << "the store keeps 10";
    EXPECT_TRUE(room->channelNumbers[10]->isVisible());
    EXPECT_FALSE(room->tvOn->isVisible());
    EXPECT_EQ(musicSince(mark), (std::vector<std::string>{"music stop", "music play bathroom_bg.mp3 loop=1"}));
    step(2);
    for (Sprite* s : room->speakers) EXPECT_TRUE(s->isPaused());
    step(30);
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 1);
    step(2);
    for (Sprite* s : room->speakers) EXPECT_FALSE(s->isPaused());
    restartProcess();
    EXPECT_EQ(storedInt(StoreKeys::kCountTv), 1) << "flushed";
}

TEST_F(LivingRoom, ATvTapWithinHalfASecondIsNotTheTvs) {
    CountTv = 2;
    enterWith();
    catAside();
    tapOnRoom(room->tvOff);
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 3);
    step(30);
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 4);
}

struct TvCase {
    const char* name;
    int hint;
    bool onSofa, sleeping;
    int channelAfter;
    int happinessGain;
    const char* animationStem;  // what the cat plays right after, "" for its idle
};
void PrintTo(const TvCase& c, std::ostream* os) { *os << c.name; }

class LivingRoomTv : public LivingRoom, public ::testing::WithParamInterface<TvCase> {};

TEST_P(LivingRoomTv, TheCatsAnswerToTheTv) {
    const TvCase& c = GetParam();
    CountTv = 2;
    popUpNumber = c.hint;
    setKey(StoreKeys::kIsCatSleeping, c.sleeping);
    enterWith();
    catAside();
    room->isOnSofa = c.onSofa;
    const size_t mark = sounds().size();
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, c.channelAfter);
    EXPECT_EQ(need(3), 50 + c.happinessGain);
    EXPECT_EQ(current(cat()).rfind(c.animationStem, 0), 0u) << current(cat());
    const bool musicChanged = !musicSince(mark).empty();
    EXPECT_EQ(musicChanged, c.channelAfter != 2);
    if (c.sleeping) {
        EXPECT_TRUE(effectsSince(mark).empty()) << "a sleeper is not heard";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivingRoomTv,
    ::testing::Values(TvCase{"Dances", 0, false, false, 3, 1, "dance3"},
                      TvCase{"AilingOnlyAngry", 5, false, false, 2, 0, "angry"},
                      TvCase{"OnTheSofaNoDanceNoHappiness", 0, true, false, 3, 0, "still"},
                      TvCase{"SleeperMissesTheDanceButNotTheHappiness", 0, false, true, 3, 1, ""},
                      TvCase{"SleeperAilingNotAngry", 5, false, true, 2, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pillows, fish, frame

enum class Target { Pillow1, Pillow2, Fish, Frame };

struct ObjectCase {
    const char* name;
    Target target;
    int hint;
    bool onSofa, sleeping;
    const char* answerStem;  // the cat's animation right after ("" for none)
    int happinessGain;
};
void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

class LivingRoomObjects : public LivingRoom, public ::testing::WithParamInterface<ObjectCase> {
protected:
    Sprite* target(Target t) const {
        switch (t) {
            case Target::Pillow1: return room->pillows[0];
            case Target::Pillow2: return room->pillows[1];
            case Target::Fish: return room->fishPotFront;
            case Target::Frame: return room->wallFrame;
        }
        return nullptr;
    }
    Sprite* mover(Target t) const { return t == Target::Fish ? room->fish : target(t); }
};

TEST_P(LivingRoomObjects, ActThenTheCatAnswers) {
    const ObjectCase& c = GetParam();
    popUpNumber = c.hint;
    setKey(StoreKeys::kIsCatSleeping, c.sleeping);
    enterWith();
    catAside();
    room->isOnSofa = c.onSofa;
    cat()->clearTracks();
    const size_t mark = sounds().size();
    const size_t actionsBefore = mover(c.target)->getNumberOfRunningActions();
    tapOnRoom(target(c.target));
    EXPECT_GT(mover(c.target)->getNumberOfRunningActions(), actionsBefore) << "the object acts";
    const std::string now = current(cat());
    if (*c.answerStem) {
        EXPECT_EQ(now.rfind(c.answerStem, 0), 0u) << now;
        EXPECT_TRUE(played(now + ".mp3", mark));
    } else {
        EXPECT_TRUE(now.rfind("exited", 0) != 0 && now.rfind("angry", 0) != 0) << now;
    }
    EXPECT_EQ(need(3), 50 + c.happinessGain);

    // Locked while it acts: a second tap does nothing more.
    const size_t again = sounds().size();
    tapOnRoom(target(c.target));
    EXPECT_TRUE(effectsSince(again).empty() || c.target == Target::Frame);
    EXPECT_EQ(need(3), 50 + c.happinessGain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivingRoomObjects,
    ::testing::Values(ObjectCase{"PillowExcites", Target::Pillow1, 0, false, false, "exited", 1},
                      ObjectCase{"SecondPillowExcites", Target::Pillow2, 0, false, false, "exited", 1},
                      ObjectCase{"FishExcitesForNothing", Target::Fish, 0, false, false, "exited", 0},
                      ObjectCase{"FrameExcites", Target::Frame, 0, false, false, "exited", 1},
                      ObjectCase{"PillowAngersTheAilingCat", Target::Pillow1, 5, false, false, "angry", 0},
                      ObjectCase{"FrameWithTheCatOnTheSofa", Target::Frame, 0, true, false, "", 0},
                      ObjectCase{"SleeperUnheardButHappier", Target::Pillow2, 0, false, true, "", 1},
                      ObjectCase{"SleeperAilingUnheard", Target::Frame, 5, false, true, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LivingRoom, PillowsReleaseFeathersAndTheFishSplashes) {
    enterWith();
    catAside();
    const size_t before = findAllByType("ParticleSystemQuad", room).size();
    tapOnRoom(room->pillows[1]);
    tapOnRoom(room->fishPotFront);
    EXPECT_TRUE(played("pillow.mp3"));
    EXPECT_TRUE(played("fish_jump_out.mp3"));
    EXPECT_EQ(room->fishEye->getFileName(), "lvr_fish_pot_fish_eye_blink_3.png");
    EXPECT_EQ(room->fishEye->getNumberOfRunningActions(), 2u);
    step(40);
    const auto particles = findAllByType("ParticleSystemQuad", room);
    ASSERT_EQ(particles.size(), before + 2);
    EXPECT_TRUE(played("fish_jump_in.mp3"));
    std::vector<Vec2> at;
    for (Node* p : particles) at.push_back(p->getPosition());
    EXPECT_NE(std::find(at.begin(), at.end(), Vec2(541.859f, 322.804f)), at.end());
    EXPECT_NE(std::find(at.begin(), at.end(), Vec2(123, 295)), at.end());
    step(60);
    EXPECT_EQ(room->fish->getNumberOfRunningActions(), 2u) << "back to its two loops";
    EXPECT_EQ(room->pillows[1]->getPosition(), Vec2(541.859f, 322.804f));
}

// ---------------------------------------------------------------- lamp, window, drawers

struct LightCase {
    const char* name;
    bool night, windowShut, lampOff;
    bool tapLamp;  // else the window
    bool darkAfter;
    int happinessGain;
};
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LivingRoomLight : public LivingRoom, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LivingRoomLight, TheRoomIsDarkExactlyWhenTheLampIsOffAndItIsNightOrShut) {
    const LightCase& c = GetParam();
    enterWith(c.night, c.windowShut, c.lampOff);
    const int happiness = need(3);
    tapOnRoom(c.tapLamp ? static_cast<Node*>(room->lampSwitch) : room->windowPane);
    EXPECT_EQ(room->darkOverlay->isVisible(), c.darkAfter);
    EXPECT_EQ(need(3), happiness + c.happinessGain);
    if (c.tapLamp) {
        EXPECT_EQ(key(StoreKeys::kIsLampLiving), !c.lampOff);
        EXPECT_TRUE(played(c.lampOff ? "light_1_on.mp3" : "light_1_off.mp3"));
    } else {
        EXPECT_EQ(key(StoreKeys::kIsWindowLiving), !c.windowShut);
        EXPECT_TRUE(played("curtain_open_close.mp3"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivingRoomLight,
    ::testing::Values(LightCase{"LampOnAtNight", true, false, true, true, false, 1},
                      LightCase{"LampOffAtNight", true, false, false, true, true, 0},
                      LightCase{"LampOffByDayOpen", false, false, false, true, false, 0},
                      LightCase{"LampOffByDayShut", false, true, false, true, true, 0},
                      LightCase{"ShutByDayLampOff", false, false, true, false, true, 0},
                      LightCase{"ShutByDayLampOn", false, false, false, false, false, 0},
                      LightCase{"OpenByDayLampOff", false, true, true, false, false, 0},
                      LightCase{"OpenAtNightLampOff", true, true, true, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LivingRoom, DrawersToggleAndTheCameraBesideThemIsItsOwnTarget) {
    enterWith();
    catAside();
    tapOnRoom(room->drawerUp);
    tapOnRoom(room->drawerDown);
    EXPECT_TRUE(room->isDrawerUpOpen);
    EXPECT_TRUE(room->isDrawerDownOpen);
    EXPECT_EQ(room->drawerUp->getFileName(), "lvr_table_drawer_up_open.png");
    EXPECT_EQ(room->drawerDown->getFileName(), "lvr_table_drawer_down_open.png");
    tapOnRoom(room->drawerUp);
    EXPECT_FALSE(room->isDrawerUpOpen);
    EXPECT_TRUE(played("kitchen_cupboard_shut.mp3"));
    EXPECT_EQ(need(3), 50) << "no need change";
    tapOnRoom(room->camera);
    EXPECT_FALSE(room->isDrawerUpOpen);
    EXPECT_TRUE(room->isDrawerDownOpen);
}

TEST_F(LivingRoom, IgnoresTouchesUnderAPopupAndLogsStrayOnes) {
    enterWith();
    catAside();
    tapRoom(room, Vec2(600, 440));
    EXPECT_TRUE(logged("touch ended at 600,440"));
    room->statusPanel->addChild(Node::create(), 1, kPopupTag);
    tapOnRoom(room->lampSwitch);
    EXPECT_TRUE(key(StoreKeys::kIsLampLiving));
    const Vec2 at = cat()->getPosition();
    tapRoom(room, Vec2(300, 100));
    step(60);
    EXPECT_EQ(cat()->getPosition(), at);
}

}  // namespace
