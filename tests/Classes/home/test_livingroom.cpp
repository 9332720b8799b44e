// The living room: what it restores on entry, its objects and the cat's
// answers, the TV's channels and music, the fortune wheel's six hours, the
// sofa and the fall, and the camera's photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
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

// Turns seconds into frames for step(), which counts in frames.
constexpr int kFramesPerSecond = 60;
const Vec2 kCatAside(650, 48);  // clear of every object's centre
// The slots that show the broken bones. They appear some time after the fall begins and go when
// the hospital discharges the cat.
const std::vector<std::string> kBrokenSlots = {"other/head_broken_body", "other/tail_broken_body",
                                               "other/body_broken_body"};
// The idle list of a cat jumping on the sofa. Its last entry is also the animation played when the
// cat falls.
const std::vector<std::string> kSofaJump = {"sofa_jump1", "sofa_jump2", "sofa_jump3",
                                            "sofa_jump4", "sofa_jump5", "sofa_jump6"};

// Base of the living room tests. It sets stored and global state, enters the room and keeps the
// pointer in `room`, which the helpers use, so they may only be called after enterWith().
class LivingRoom : public RoomFixture {
protected:
    // The photo texture is a global that holds its own reference and outlives the room. It is
    // released here and set to null, so that the next test starts without a photo and the texture
    // goes before the fixture's own teardown.
    void TearDown() override {
        if (tex) {
            tex->release();
            tex = nullptr;
        }
        RoomFixture::TearDown();
    }

    // Writes the light state first, because the room reads it while being built. The lamp key is
    // stored inverted: true means off. The defaults give a bright room by day. A second call
    // builds a new room, so pointers into the former one must not be used afterwards.
    LivingroomView* enterWith(bool night = false, bool windowShut = false, bool lampOff = true) {
        IsNightView = night;
        setKey(StoreKeys::kIsWindowLiving, windowShut);
        setKey(StoreKeys::kIsLampLiving, lampOff);
        room = enter<LivingroomView>();
        return room;
    }

    SkeletonAnimation* cat() const { return room->cat(); }
    const std::vector<std::string>& idleList() const { return room->catActor()->idleList; }
    // A tap that hits the cat is the cat's and not the object's, so tests that tap objects move it
    // out of the way first.
    void catAside() { cat()->setPosition(kCatAside); }
    void tapOnRoom(const Node* node) { tapRoom(room, centreOf(node)); }

    // Picks the cat up where it stands and lets it go with its feet at `at`.
    void dragCatTo(const Vec2& at, int steps = 5) {
        // The touch holds the cat by its centre while its position is at its feet. Adding the
        // difference to the target makes the feet land on `at`: with the centre 100 above the
        // feet, a drop at (450, 320) ends the touch at (450, 420).
        const Vec2 grab = centreOf(cat());
        dragRoom(room, grab, at + (grab - cat()->getPosition()), steps);
    }
    // Any spot that counts as the sofa will do; the cat then settles by itself at (445, 280).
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
    // Only the beginning of the name is compared, since the number of the puzzle picture is not
    // fixed.
    EXPECT_EQ(room->framePicture->getFileName().rfind("m_jig_puzzle_", 0), 0u);
    EXPECT_EQ(room->wheelButton->getPosition(), Vec2(950.249f, 230));
    // The fish runs two endless actions and its eye one. The splash test compares against the same
    // numbers to see when the fish is back at rest.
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
    // The second entry builds another room with its own cat, yet the load count stays at 1.
    enterWith();
    EXPECT_EQ(skeletonLoads, 1) << "the parse is cached";
}

// State found on entry and what the room makes of it. It is dark when the lamp is off and it is
// night or the window is shut. Happiness rises by 1 when the lamp is what keeps such a room
// bright. Channel number 10 stands for the TV being off.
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
    // The fixture starts this need at 50, so the gain is read as a difference from that.
    EXPECT_EQ(need(3), 50 + c.happinessGain);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(room->channelNumbers[k]->isVisible(), k == c.channelShown) << k;
    EXPECT_EQ(room->tvOn->isVisible(), c.tvOn);
    EXPECT_EQ(room->tvLyrics->isVisible(), c.tvOn);
    for (Sprite* s : room->speakers) EXPECT_EQ(s->isPaused(), !c.tvOn);
    // The per-frame step sets the speakers as well, so they are checked again after a few frames;
    // a pause made only at build time could be undone there.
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

// The bad value is replaced by 0 on entry, so the next tap counts 0 + 1 = 1 and does not go on to
// 38.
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
    // Runs just past five seconds, to show that the hint bubble stays hidden for a cat that is not
    // here. The point tested below lies over the cat's usual standing place.
    step(5 * kFramesPerSecond + 5);
    EXPECT_EQ(room->catActor()->hintBubble->getScale(), 0.0f);
    EXPECT_FALSE(room->catActor()->HitsCat(Vec2(250, 100)));
}

// ---------------------------------------------------------------- the TV

TEST_F(LivingRoom, TenTapsFromChannelOneEndOffAndTheNextIsOneAgain) {
    // Starting at 1, eight taps lead through channels 2 to 9, the ninth turns the TV off and the
    // tenth gives channel 1 again.
    CountTv = 1;
    enterWith();
    catAside();
    for (int expected = 2; expected <= 9; ++expected) {
        // Marks the end of the sound record before the tap, so musicSince() returns only what this
        // tap caused.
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
        // Waits out the half second in which the TV takes no further tap; without it the next
        // round would leave the channel unchanged.
        step(30);
    }
    // One point for each of the eight taps, including channels 6 to 9, where the cat does not
    // dance.
    EXPECT_EQ(need(3), 50 + 8);
    const size_t mark = sounds().size();
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, 0);
    // Off has two values: the running game holds 0 while the store gets 10. On entry both are
    // taken as off, as the entry cases show.
    EXPECT_EQ(storedInt(StoreKeys::kCountTv), 10) << "the store keeps 10";
    EXPECT_TRUE(room->channelNumbers[10]->isVisible());
    EXPECT_FALSE(room->tvOn->isVisible());
    EXPECT_EQ(musicSince(mark), (std::vector<std::string>{"music stop", "music play bathroom_bg.mp3 loop=1"}));
    // The speakers follow the TV in the per-frame step, not in the tap itself, so a few frames
    // must pass before they are read.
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

// Of two taps in a row only the first counts, 2 to 3. After thirty frames the next one is taken
// and gives 4.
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

// One tap with the TV on channel 2. An ailing cat (hint 5) blocks the change, so channelAfter
// stays 2. A sleeping cat shows no reaction, but happiness still rises. On the sofa the channel
// changes without dance or gain.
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
    // Set directly after the entry, so the cat counts as sitting on the sofa without the jumping
    // and the fall timer that a real drop would start.
    room->isOnSofa = c.onSofa;
    const size_t mark = sounds().size();
    tapOnRoom(room->tvOff);
    EXPECT_EQ(CountTv, c.channelAfter);
    EXPECT_EQ(need(3), 50 + c.happinessGain);
    // A comparison of the beginning only. An empty stem matches whatever is playing, so for the
    // sleeping cat the silence is checked further down.
    EXPECT_EQ(current(cat()).rfind(c.animationStem, 0), 0u) << current(cat());
    const bool musicChanged = !musicSince(mark).empty();
    // The music is touched only when the channel changes; a refused tap must leave the running
    // track alone.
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

// One tap on an object and the cat's answer. The object acts in every case, even when the cat is
// ailing, asleep or on the sofa; only the answer and the happiness differ. The fish excites the
// cat but adds nothing.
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
    // The touch target for the fish is the front of the pot, while the thing that moves is the
    // fish inside. For the other objects both are the same sprite.
    Sprite* mover(Target t) const { return t == Target::Fish ? room->fish : target(t); }
};

TEST_P(LivingRoomObjects, ActThenTheCatAnswers) {
    const ObjectCase& c = GetParam();
    popUpNumber = c.hint;
    setKey(StoreKeys::kIsCatSleeping, c.sleeping);
    enterWith();
    catAside();
    room->isOnSofa = c.onSofa;
    // Empties the cat's tracks, so an animation found after the tap is the answer to it and not
    // left over from the entry.
    cat()->clearTracks();
    const size_t mark = sounds().size();
    // The fish already has its two loops running, so the test needs the number before the tap; a
    // check for more than zero would always pass for it.
    const size_t actionsBefore = mover(c.target)->getNumberOfRunningActions();
    tapOnRoom(target(c.target));
    EXPECT_GT(mover(c.target)->getNumberOfRunningActions(), actionsBefore) << "the object acts";
    const std::string now = current(cat());
    if (*c.answerStem) {
        EXPECT_EQ(now.rfind(c.answerStem, 0), 0u) << now;
        // The answer is picked from several animations. Its sound carries the same name, so the
        // expected file is built from whatever was chosen.
        EXPECT_TRUE(played(now + ".mp3", mark));
    } else {
        // With no answer expected the cat may still play an idle animation, so only the excited
        // and angry ones are ruled out.
        EXPECT_TRUE(now.rfind("exited", 0) != 0 && now.rfind("angry", 0) != 0) << now;
    }
    EXPECT_EQ(need(3), 50 + c.happinessGain);

    // Locked while it acts: a second tap does nothing more.
    const size_t again = sounds().size();
    tapOnRoom(target(c.target));
    // The frame is exempt from the check on sounds, but not from the one on happiness below: a
    // second tap must not add a point there either.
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
    // The room may hold particle systems of its own, so only the increase counts: one for the
    // feathers and one for the splash.
    const size_t before = findAllByType("ParticleSystemQuad", room).size();
    tapOnRoom(room->pillows[1]);
    tapOnRoom(room->fishPotFront);
    EXPECT_TRUE(played("pillow.mp3"));
    EXPECT_TRUE(played("fish_jump_out.mp3"));
    EXPECT_EQ(room->fishEye->getFileName(), "lvr_fish_pot_fish_eye_blink_3.png");
    EXPECT_EQ(room->fishEye->getNumberOfRunningActions(), 2u);
    // The splash comes with the fish's return to the water, later than the feathers. After forty
    // frames both systems are there and neither has been removed yet.
    step(40);
    const auto particles = findAllByType("ParticleSystemQuad", room);
    ASSERT_EQ(particles.size(), before + 2);
    EXPECT_TRUE(played("fish_jump_in.mp3"));
    std::vector<Vec2> at;
    for (Node* p : particles) at.push_back(p->getPosition());
    // The feathers start exactly at the pillow's resting place, the same point the pillow must be
    // back on at the end of the test.
    EXPECT_NE(std::find(at.begin(), at.end(), Vec2(541.859f, 322.804f)), at.end());
    EXPECT_NE(std::find(at.begin(), at.end(), Vec2(123, 295)), at.end());
    step(60);
    EXPECT_EQ(room->fish->getNumberOfRunningActions(), 2u) << "back to its two loops";
    EXPECT_EQ(room->pillows[1]->getPosition(), Vec2(541.859f, 322.804f));
}

// ---------------------------------------------------------------- lamp, window, drawers

struct LightCase {
    const char* name;
    // State before the tap, which then flips either the lamp or the window. Happiness rises only
    // when the lamp is switched on in a dark room; opening the window by day also brightens it but
    // gives nothing.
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
    // Read after the entry, because entering can add a point itself. With the lamp on at night the
    // need is already 51 here, and switching the lamp off must leave it at 51.
    const int happiness = need(3);
    tapOnRoom(c.tapLamp ? static_cast<Node*>(room->lampSwitch) : room->windowPane);
    EXPECT_EQ(room->darkOverlay->isVisible(), c.darkAfter);
    EXPECT_EQ(need(3), happiness + c.happinessGain);
    if (c.tapLamp) {
        // The key means "lamp is off", so after the tap it is the opposite of the state before:
        // lampOff true becomes false, along with the sound for switching on.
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
    // The drawers are left in different states, the upper shut and the lower open, so a camera tap
    // that reached either of them would show below.
    tapOnRoom(room->camera);
    EXPECT_FALSE(room->isDrawerUpOpen);
    EXPECT_TRUE(room->isDrawerDownOpen);
}

TEST_F(LivingRoom, IgnoresTouchesUnderAPopupAndLogsStrayOnes) {
    enterWith();
    catAside();
    tapRoom(room, Vec2(600, 440));
    EXPECT_TRUE(logged("touch ended at 600,440"));
    // An empty node with the popup tag is enough to block the room. It hangs on the status panel
    // and not on the room itself, so both places have to be looked at.
    room->statusPanel->addChild(Node::create(), 1, kPopupTag);
    tapOnRoom(room->lampSwitch);
    EXPECT_TRUE(key(StoreKeys::kIsLampLiving));
    const Vec2 at = cat()->getPosition();
    // A tap on free floor normally makes the cat walk. The sixty frames give it time to move if
    // the touch had got through.
    tapRoom(room, Vec2(300, 100));
    step(60);
    EXPECT_EQ(cat()->getPosition(), at);
}

// ---------------------------------------------------------------- the fortune wheel

constexpr const char* kStampKeys[6] = {"yearForFourtuneWheel",  "monthForFourtuneWheel",   "dayForFourtuneWheel",
                                       "hourForFourtuneWheel", "minutesForFourtuneWheel", "secondsForFourtuneWheel"};
using StampValues = std::vector<int>;
// Values are in the order of kStampKeys: year, month, day, hour, minute, second. Six zeros are
// also what reading unset keys gives.
const StampValues kNoStamp = {0, 0, 0, 0, 0, 0};
// The fixture's clock: 2026-01-01 00:00:00, TZ=UTC.
const StampValues kNow = {2026, 1, 1, 0, 0, 0};

// The stored open count and stamp before an entry, and what the entry makes of them. A count of 0
// or less shows the button and writes nothing. A higher count compares the stamp with the clock;
// once the wait is over, the count becomes 0 and the stamp is set to now.
struct WheelCase {
    const char* name;
    int count;
    StampValues stamp;
    bool onScreen;
    int countAfter;
    StampValues stampAfter;
};
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class FortuneWheelButton : public LivingRoom, public ::testing::WithParamInterface<WheelCase> {
protected:
    // Changes the values in the store without flushing them, so a restart would lose them.
    static void writeStamp(const StampValues& v) {
        for (int i = 0; i < 6; ++i) setInt(kStampKeys[i], v[size_t(i)]);
    }
    static StampValues stamp() {
        StampValues v;
        for (const char* k : kStampKeys) v.push_back(storedInt(k));
        return v;
    }
    // Compares the position, because the button is hidden by moving it far away and not through
    // its visibility.
    bool buttonOnScreen() const { return room->wheelButton->getPosition() == Vec2(950.249f, 230); }
};

TEST_P(FortuneWheelButton, StandsOnScreenOnceSixHoursHavePassed) {
    const WheelCase& c = GetParam();
    setInt("FortuneCount", c.count);
    writeStamp(c.stamp);
    enterWith();
    EXPECT_EQ(buttonOnScreen(), c.onScreen);
    if (!c.onScreen) {
        // Away means 11000 further to the right at the same height: 950.249 + 11000.
        EXPECT_EQ(room->wheelButton->getPosition(), Vec2(11950.249f, 230));
    }
    EXPECT_EQ(storedInt("FortuneCount"), c.countAfter);
    EXPECT_EQ(stamp(), c.stampAfter);
}

// The limit is 6 * 3600 = 21600 seconds. From 18:00:01 to midnight it is 21599, too short; from
// 18:00:00 it is 21600, enough. A stamp in the future keeps the button away and stays as it is.
// Fields that form no date count as no stamp, so the wheel is available.
INSTANTIATE_TEST_SUITE_P(
    Cases, FortuneWheelButton,
    ::testing::Values(
        WheelCase{"NeverOpened", 0, kNoStamp, true, 0, kNoStamp},
        WheelCase{"NegativeCountIsAvailable", -3, kNoStamp, true, -3, kNoStamp},
        WheelCase{"OpenedWithNoStampYet", 1, kNoStamp, true, 0, kNow},
        WheelCase{"OneSecondShortOfSixHours", 1, {2025, 12, 31, 18, 0, 1}, false, 1, {2025, 12, 31, 18, 0, 1}},
        WheelCase{"SixHoursOn", 1, {2025, 12, 31, 18, 0, 0}, true, 0, kNow},
        WheelCase{"OpenedOftenLongAgo", 7, {2020, 6, 15, 12, 30, 0}, true, 0, kNow},
        WheelCase{"ClockSetBack", 1, {2026, 1, 1, 5, 0, 0}, false, 1, {2026, 1, 1, 5, 0, 0}},
        WheelCase{"FarFuture", 1, {9999, 12, 31, 23, 59, 59}, false, 1, {9999, 12, 31, 23, 59, 59}},
        WheelCase{"MonthOutOfRange", 1, {2025, 13, 1, 0, 0, 0}, true, 0, kNow},
        WheelCase{"ExtremeFields", 1, {INT_MIN, INT_MAX, INT_MIN, -1, INT_MAX, INT_MIN}, true, 0, kNow},
        WheelCase{"YearZero", 1, {0, 1, 1, 0, 0, 0}, true, 0, kNow}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture for its stamp helpers only. As a plain TEST_F it has no
// parameter, so GetParam() must not be called here.
TEST_F(FortuneWheelButton, AStampNotAtDateIsLogged) {
    setInt("FortuneCount", 1);
    writeStamp({2025, 13, 1, 0, 0, 0});
    enterWith();
    EXPECT_TRUE(logged("counted as never written"));
}

TEST_F(FortuneWheelButton, TheEntrysResetIsNotFlushed) {
    setInt("FortuneCount", 1);
    // Puts the count of 1 on disk. The entry then changes count and stamp in memory only, and the
    // restart goes back to what was flushed: count 1 and no stamp.
    UserDefault::getInstance().flush();
    enterWith();
    EXPECT_EQ(storedInt("FortuneCount"), 0);
    restartProcess();
    EXPECT_EQ(storedInt("FortuneCount"), 1);
    EXPECT_EQ(stamp(), kNoStamp);
}

TEST_F(FortuneWheelButton, ATapOpensTheWheelOnceAndTheSixHoursCountFromTheEntry) {
    setInt("FortuneCount", -2);
    // The global counter and the stored value of the same name are separate. The global goes from
    // 4 to 5, while the stored -2 becomes 1 and not -1.
    FortuneCount = 4;
    enterWith();
    catAside();
    const int before = flushes();
    tapOnRoom(room->wheelButton);
    EXPECT_TRUE(played("btn.mp3"));
    EXPECT_EQ(FortuneCount, 5);
    EXPECT_EQ(storedInt("FortuneCount"), 1);
    EXPECT_GT(flushes(), before);
    const auto platform = calls();
    EXPECT_TRUE(std::any_of(platform.begin(), platform.end(),
                            [](const std::string& c) { return c.find("showFullScreen") != std::string::npos; }));
    EXPECT_TRUE(PlayExpressionSound);
    EXPECT_TRUE(IsFortuneWheel);
    auto* wheel = dynamic_cast<FourtuneWheel*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getLocalZOrder(), kHighPopupZOrder);
    // A different place from the one used when the wheel is not yet due, so the two reasons for
    // its absence can be told apart.
    EXPECT_EQ(room->wheelButton->getPosition(), Vec2(99999, 99999));
    EXPECT_EQ(stamp(), kNoStamp) << "the tap writes no stamp";

    // Under the wheel the room takes no taps.
    tapOnRoom(room->lampSwitch);
    EXPECT_TRUE(key(StoreKeys::kIsLampLiving));
    // The wheel goes at once, without a frame in between, and resets both flags it was opened
    // with.
    wheel->menuHomeCallback(nullptr);
    EXPECT_EQ(room->getChildByTag(kPopupTag), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_FALSE(IsFortuneWheel);
    EXPECT_EQ(room->wheelButton->getPosition(), Vec2(99999, 99999)) << "away for the rest of the visit";

    // The next entry finds no stamp: the wheel is available again from now.
    WallClock::getInstance().advance(3600);
    // The stored count is 1 after the tap but no stamp exists, so this entry shows the button,
    // sets the count to 0 and stamps 01:00:00.
    enterWith();
    EXPECT_TRUE(buttonOnScreen());
    EXPECT_EQ(stamp(), (StampValues{2026, 1, 1, 1, 0, 0}));
    // Opened five hours later, it comes back six hours after that entry.
    WallClock::getInstance().advance(5 * 3600);
    // At 06:00:00 the count is 0, so the button shows and the stamp stays at 01:00:00. The tap
    // sets the count to 1 and leaves the stamp alone.
    enterWith();
    catAside();
    tapOnRoom(room->wheelButton);
    ASSERT_NE(room->getChildByTag(kPopupTag), nullptr);
    // The clock now reads 06:59:59, one second short of six hours after the 01:00:00 stamp. The
    // extra second further down completes them, less than an hour after the wheel was opened...
    // measured from the tap at 06:00:00 it is exactly one hour.
    WallClock::getInstance().advance(3599);
    enterWith();
    EXPECT_FALSE(buttonOnScreen());
    WallClock::getInstance().advance(1);
    enterWith();
    EXPECT_TRUE(buttonOnScreen());
}

// ---------------------------------------------------------------- the sofa and the fall

class Sofa : public LivingRoom {
protected:
    LivingroomView* enterHeldOff() { return enterWith(); }
    // The fall is driven by a scheduled callback of this name, so its presence tells whether the
    // timer is running.
    bool falling() const { return room->isScheduled("FallAnimation"); }
    // Steps one frame at a time until the fall; the frames it took.
    int stepToTheFall(int max = 2000) {
        // Takes hint 5 as the sign of the fall, so it must not be set beforehand. A result of max
        // + 1 means that no fall happened within max frames.
        for (int i = 1; i <= max; ++i) {
            // Both readings are taken before each frame, so on return they hold the state just
            // before the fall. Changes during the long wait are therefore not mistaken for the
            // fall's own.
            healthBefore = need(1);
            flushesBefore = flushes();
            step(1);
            if (popUpNumber == 5) return i;
        }
        return max + 1;
    }
    int healthBefore = 0;
    int flushesBefore = 0;
};

TEST_F(Sofa, ACatLeftJumpingFallsAfterThirtySecondsAndBreaksItsBones) {
    // With all four visits marked, the test can see the fall clear 1, 2 and 4 and keep only the
    // third.
    for (int k = 1; k <= 4; ++k) setKey(StoreKeys::isHospitalView(k), true);
    enterHeldOff();
    dropOnSofa();
    EXPECT_TRUE(room->isOnSofa);
    EXPECT_EQ(need(3), 51);
    EXPECT_EQ(idleList(), kSofaJump);
    EXPECT_TRUE(falling());
    EXPECT_FALSE(room->isScheduled(CatActor::kHintKey));
    for (Sprite* p : room->pillows) EXPECT_EQ(p->getNumberOfRunningActions(), 1u) << "bouncing";
    step(30);
    EXPECT_EQ(cat()->getPosition(), Vec2(445, 280));

    // Thirty frames have already passed since the drop, so this ends at about 29.5 seconds, still
    // before the fall. The next call allows two more seconds, within which it has to happen.
    const int frames = stepToTheFall(29 * kFramesPerSecond);
    EXPECT_EQ(frames, 29 * kFramesPerSecond + 1) << "not before";
    EXPECT_LE(stepToTheFall(2 * kFramesPerSecond), 2 * kFramesPerSecond);
    EXPECT_EQ(flushes() - flushesBefore, 6) << "the four visit keys, the third again, and the health";
    EXPECT_EQ(current(cat()), "sofa_jump6");
    EXPECT_TRUE(played("sofa_jump6.mp3"));
    EXPECT_EQ(need(1), healthBefore - 20);
    EXPECT_EQ(whichInjary, 3) << "settled at the fall";
    EXPECT_FALSE(IsTreatMentDone);
    EXPECT_FALSE(room->isOnSofa);
    EXPECT_FALSE(falling());
    for (Sprite* p : room->pillows) EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(idleList(), (std::vector<std::string>{"floor_injury_still2", "floor_injury_still3"}));
    for (int k : {1, 2, 4}) EXPECT_FALSE(key(StoreKeys::isHospitalView(k))) << k;
    EXPECT_TRUE(key(StoreKeys::isHospitalView(3)));

    // The slots show at 3.8 s, the cat lands at 4.3 s.
    step(int(3.8f * kFramesPerSecond) - 3);
    // int(3.8 * 60) - 3 is 225 frames, just short of the moment the slots appear. Six more frames
    // pass it, and a further thirty reach 261, beyond the landing at 4.3 * 60 = 258.
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(cat(), s), 0.0f) << s;
    // Until it lands the cat keeps the height of the sofa, 280; the floor is at 48. Only the
    // height changes, x stays at 445.
    EXPECT_FLOAT_EQ(cat()->getPositionY(), 280);
    step(6);
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(cat(), s), 1.0f) << s;
    step(int(0.5f * kFramesPerSecond));
    EXPECT_FLOAT_EQ(cat()->getPositionY(), 48);
    EXPECT_FLOAT_EQ(cat()->getPositionX(), 445);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_FALSE(room->isScheduled(CatActor::kHintKey)) << "nothing re-arms the bubble";

    // Discards whatever was not flushed, so the keys read next show that the fall saved the visit
    // by itself.
    restartProcess();
    EXPECT_TRUE(key(StoreKeys::isHospitalView(3)));
    EXPECT_FALSE(key(StoreKeys::isHospitalView(1)));
}

TEST_F(Sofa, ADragStopsTheTimerAndARedropCountsFromZero) {
    enterHeldOff();
    dropOnSofa();
    step(20 * kFramesPerSecond);
    // Ten ticks in twenty seconds: the timer ticks every two seconds, and the fall comes with the
    // fifteenth tick.
    EXPECT_EQ(room->fallTicks, 10);
    const Vec2 grab = centreOf(cat());
    // The touch is made step by step instead of with dragCatTo(), so that the state can be checked
    // while the cat is still held.
    touchDown(onScreen(room, grab).x, onScreen(room, grab).y);
    step(1);
    const Vec2 moved = onScreen(room, grab + Vec2(5, 5));
    touchMove(moved.x, moved.y);
    step(1);
    EXPECT_FALSE(falling());
    for (Sprite* p : room->pillows) EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(current(cat()), "sofa_cat_pick");
    touchUp(moved.x, moved.y);
    step(1);
    EXPECT_TRUE(room->isOnSofa);
    // The ten earlier ticks are forgotten. Had they been kept, the fall would come after about ten
    // more seconds and the next check would fail.
    EXPECT_EQ(room->fallTicks, 0);
    EXPECT_EQ(stepToTheFall(29 * kFramesPerSecond), 29 * kFramesPerSecond + 1);
    EXPECT_LE(stepToTheFall(2 * kFramesPerSecond), 2 * kFramesPerSecond);
}

TEST_F(Sofa, ATapOnTheJumpingCatPutsItDownAndItNeverFalls) {
    enterHeldOff();
    dropOnSofa();
    step(30);
    tapOnRoom(cat());
    EXPECT_FALSE(room->isOnSofa);
    EXPECT_FALSE(falling());
    EXPECT_EQ(current(cat()), "slap_hit");
    EXPECT_FALSE(room->isScheduled(CatActor::kHintKey)) << "the tap hides the bubble";
    // Forty seconds are well past the thirty a jumping cat needs to fall, so a timer left running
    // would show.
    step(40 * kFramesPerSecond);
    EXPECT_NE(popUpNumber, 5);
    EXPECT_FLOAT_EQ(cat()->getPositionY(), 48);
}

// Two entries in one test. With hint 3 the cat sits on the sofa, gains a point from 10 to 11 and
// has no fall timer. With hint 5 the drop is refused: no gain, and the cat comes down to the
// floor.
TEST_F(Sofa, ABoredCatSitsStillAndAnAilingOneLandsOnTheFloor) {
    setNeeds(50, 50, 10, 50);
    popUpNumber = 3;
    enterHeldOff();
    dropOnSofa();
    EXPECT_TRUE(room->isOnSofa);
    EXPECT_EQ(idleList().front(), "sofa_sit_still_bored1");
    EXPECT_EQ(idleList().size(), 6u);
    EXPECT_FALSE(falling());
    for (Sprite* p : room->pillows) EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(need(3), 11);
    // On the sofa floor taps neither move nor turn it.
    step(30);
    const Vec2 seat = cat()->getPosition();
    tapRoom(room, Vec2(700, 100));
    tapRoom(room, Vec2(100, 600));
    step(30);
    EXPECT_EQ(cat()->getPosition(), seat);
    EXPECT_FLOAT_EQ(cat()->getScaleX(), 1.0f);

    // Needs and hint are set again before the second entry, because the new room and its cat start
    // from them.
    setNeeds(50, 50, 50, 50);
    popUpNumber = 5;
    enterHeldOff();
    dropOnSofa();
    EXPECT_FALSE(room->isOnSofa);
    EXPECT_EQ(need(3), 50);
    EXPECT_EQ(idleList(), (std::vector<std::string>{"injury_broken_still"}));
    step(40);
    EXPECT_FLOAT_EQ(cat()->getPositionY(), 48);
}

TEST_F(Sofa, LeavingRightAfterTheFallStillTakesTheBrokenBonesAlong) {
    enterHeldOff();
    // One tick short of the fall. The direct call with 2, the length of one tick, is the fifteenth
    // and triggers it without thirty seconds of frames.
    room->fallTicks = 14;
    room->isOnSofa = true;
    room->FallAnimation(2);
    EXPECT_EQ(whichInjary, 3);
    // Leaves long before the 3.8 seconds at which this room would show the slots. The bedroom's
    // own cat must show them from the injury already recorded at the fall.
    BedRoomView* bedroom = enter<BedRoomView>();
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(bedroom->cat(), s), 1.0f) << s;
    EXPECT_EQ(popUpNumber, 5);
}

TEST_F(Sofa, TheCuredCatLeavesTheReceptionWithoutItsBrokenSlots) {
    enterHeldOff();
    room->fallTicks = 14;
    room->FallAnimation(2);
    // Passes both the appearance of the slots and the landing, so the cat is on the floor with its
    // broken bones showing.
    step(int(4.5f * kFramesPerSecond));
    CatActor& actor = *room->catActor();
    // Nothing brings the bubble back after a fall, so the test places it and scales it to 1 by
    // hand. The tap at (620, 520) then lands on it and opens the reception.
    actor.hintBubble->setPosition(600, 500);
    actor.hintBubble->setScale(1);
    tapRoom(room, Vec2(620, 520));
    auto* reception = dynamic_cast<HospitalRecepScreen*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(reception, nullptr);
    EXPECT_TRUE(PlayExpressionSound);

    // Not cured yet: the slots stay.
    reception->buttonAction(nullptr);
    step(100);  // the reception goes after the cat's "bye_bye"
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(cat(), s), 1.0f) << s;
    EXPECT_EQ(popUpNumber, 5);

    tapRoom(room, Vec2(620, 520));
    // The first reception is gone after its farewell, so the old pointer must not be used and the
    // new one is looked up.
    reception = dynamic_cast<HospitalRecepScreen*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(reception, nullptr);
    // The order matters: the flag first, then a frame in which the reception sees it and
    // discharges the cat, and only then the way out.
    IsTreatMentDone = true;
    step(1);  // as a finished treatment leaves it: the reception discharges the cat
    reception->buttonAction(nullptr);
    step(100);  // the reception goes after the cat's "bye_bye"
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(cat(), s), 0.0f) << s;
    EXPECT_EQ(popUpNumber, 0);
    EXPECT_EQ(whichInjary, 0);
    // HideSlot restarted the idle at the discharge, while the hint was still
    // the hospital's; the leaving cleared the hint after it.
    EXPECT_EQ(idleList().size(), 5u) << "the hospital hint's list";
    EXPECT_FALSE(key(StoreKeys::isHospitalView(3)));
    // Later frames must not bring the slots back; a fall action still pending or a renewed idle
    // could do so.
    step(2);
    for (const std::string& s : kBrokenSlots) EXPECT_FLOAT_EQ(slotAlpha(cat(), s), 0.0f) << s;
}

// ---------------------------------------------------------------- the camera

// Notes the transform its parent (the cat) is drawn with.
class Probe : public Node {
public:
    // Follows the engine's ownership: the new node is autoreleased, and addChild() takes the
    // reference that keeps it alive. The caller must not delete it.
    static Probe* create() {
        auto* p = new Probe();
        p->init();
        p->autorelease();
        return p;
    }
    // Draws nothing. As a child of the cat it receives the cat's transform each time the cat is
    // drawn, including the drawing into the photo, which leaves no other trace once the cat is put
    // back.
    void visit(Renderer&, const AffineTransform& parentTransform) override { seen.push_back(parentTransform); }
    std::vector<AffineTransform> seen;
};

class Camera : public LivingRoom {
protected:
    // Finds photos by comparing textures with the current `tex`, among the room's direct children
    // only. Without a photo the list is empty.
    std::vector<Node*> photosInRoom() const {
        std::vector<Node*> out;
        for (Node* child : room->getChildrenRef()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (s && tex && s->getTexture() == tex) out.push_back(s);
        }
        return out;
    }
};

TEST_F(Camera, TakesThePhotoIntoTheFrame) {
    enterWith();
    catAside();
    // The photo turns the cat to the right, so starting it mirrored makes that visible, both in
    // the recorded transform and in the scale afterwards.
    cat()->setScaleX(-1);  // facing left
    Probe* probe = Probe::create();
    cat()->addChild(probe);
    const size_t mark = sounds().size();
    tapOnRoom(room->camera);

    ASSERT_NE(tex, nullptr);
    const Size frame = room->wallFrame->getContentSize();
    EXPECT_EQ(tex->getPixelsWide(), int(frame.width));
    EXPECT_EQ(tex->getPixelsHigh(), int(frame.height));
    // Drawn at 0.9, centred and 210 points low in the texture.
    const Vec2 posed(frame.width / 2, frame.height / 2 - 210);
    // The cat may be drawn several times, so one matching transform is enough. A positive t.a of
    // 0.9 also proves that it was not mirrored, and the origin mapped through the transform gives
    // the place of its feet.
    EXPECT_TRUE(std::any_of(probe->seen.begin(), probe->seen.end(), [&](const AffineTransform& t) {
        return std::fabs(t.a - 0.9f) < 1e-4f && std::fabs(t.d - 0.9f) < 1e-4f && t.apply(Vec2()) == posed;
    }));
    // For the picture the cat is moved and scaled to 0.9; both must be undone, or it would jump
    // away from where it stood.
    EXPECT_EQ(cat()->getPosition(), kCatAside);
    EXPECT_FLOAT_EQ(cat()->getScaleX(), 1.0f) << "it faces right now";
    EXPECT_FLOAT_EQ(cat()->getScaleY(), 1.0f);

    ASSERT_NE(room->photoSprite(), nullptr);
    EXPECT_EQ(room->photoSprite()->getTexture(), tex);
    EXPECT_EQ(room->photoSprite()->getParent(), room);
    EXPECT_EQ(room->photoSprite()->getPosition(), room->wallFrame->getPosition() + Vec2(9, -13));
    EXPECT_FLOAT_EQ(room->photoSprite()->getScale(), 0.66f);
    EXPECT_TRUE(room->photoSprite()->isFlippedY());
    EXPECT_FALSE(room->framePicture->isVisible());
    const auto all = sounds();
    EXPECT_TRUE(std::any_of(all.begin() + long(mark), all.end(), [](const std::string& c) {
        return c.rfind("effect play camera shutter (1).mp3", 0) == 0;
    }));
    EXPECT_EQ(current(cat()).rfind("take_picture", 0), 0u) << current(cat());
    EXPECT_EQ(need(3), 51);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "my_image.jpg"));
    EXPECT_TRUE(logged("filepath : " + (dataDir / "my_image.jpg").string()));
    EXPECT_TRUE(room->cameraFlash->isVisible());
    EXPECT_GT(room->camera->getNumberOfRunningActions(), 0u);
    step(15);
    EXPECT_FALSE(room->cameraFlash->isVisible());

    // The wobble turns the photo with the frame.
    tapOnRoom(room->wallFrame);
    // The photo is a child of the room and not of the frame, so the frame's movement does not
    // carry it along. It needs an action of its own.
    EXPECT_GT(room->photoSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(Camera, TheLastPhotoOutlivesTheRoomAndReplacesTheFirst) {
    enterWith();
    catAside();
    tapOnRoom(room->camera);
    Texture2D* first = tex;
    ASSERT_NE(first, nullptr);
    // Keeps the first texture alive past its replacement. Otherwise its count could not be read
    // afterwards, and the new texture might even get the same address and look like the old one.
    first->retain();
    const unsigned held = first->getReferenceCount();
    // Gives the camera time to finish its first shot before it is tapped again.
    step(40);
    tapOnRoom(room->camera);
    ASSERT_NE(tex, first);
    EXPECT_LT(first->getReferenceCount(), held) << "the old photo is let go";
    EXPECT_EQ(photosInRoom().size(), 1u);
    // Balances the retain() above.
    first->release();

    enter<BedRoomView>();
    step(3);
    enterWith();
    ASSERT_NE(room->photoSprite(), nullptr);
    // The new room builds another sprite, but on the same texture, which only the global kept
    // alive while the bedroom was open.
    EXPECT_EQ(room->photoSprite()->getTexture(), tex);
    EXPECT_EQ(tex->getPixelsWide(), int(room->wallFrame->getContentSize().width));
    EXPECT_FALSE(room->framePicture->isVisible());

    // After a restart the frame shows a puzzle again.
    tex->release();
    // The photo is taken back by hand before the restart, since the frame shows it whenever the
    // global is set. The saved image file alone does not bring it back.
    tex = nullptr;
    restartProcess();
    enterWith();
    EXPECT_EQ(room->photoSprite(), nullptr);
    EXPECT_TRUE(room->framePicture->isVisible());
}

// Situations in which the camera takes no picture. `bounces` tells whether it still moves when
// tapped: it does for an ailing cat or one on the sofa, but not when the cat is asleep in the
// bedroom.
struct CameraCase {
    const char* name;
    int hint;
    bool onSofa, sleeping;
    bool bounces;
    const char* answerStem;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraRefusal : public Camera, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRefusal, NoPhotoAndThePuzzleStays) {
    const CameraCase& c = GetParam();
    popUpNumber = c.hint;
    setKey(StoreKeys::kIsCatSleeping, c.sleeping);
    enterWith();
    catAside();
    room->isOnSofa = c.onSofa;
    cat()->clearTracks();
    tapOnRoom(room->camera);
    // Can only hold if no photo is left from another test, which the fixture's TearDown ensures.
    EXPECT_EQ(tex, nullptr);
    EXPECT_TRUE(room->framePicture->isVisible());
    EXPECT_EQ(room->camera->getNumberOfRunningActions() > 0, c.bounces);
    EXPECT_EQ(current(cat()).rfind(c.answerStem, 0), 0u) << current(cat());
    EXPECT_EQ(need(3), 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraRefusal,
                         ::testing::Values(CameraCase{"AilingCatIsAngry", 5, false, false, true, "angry"},
                                           CameraCase{"OnTheSofa", 0, true, false, true, ""},
                                           CameraCase{"CatAsleepInTheBedroom", 0, false, true, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Camera, AFrameWithoutSizeTakesNoPhotoAndAFailedSaveStillShowsIt) {
    enterWith();
    catAside();
    // One side of zero is enough to refuse, even though the height is 40. The puzzle picture must
    // then stay visible, as nothing replaces it.
    room->wallFrame->setContentSize(Size(0, 40));
    EXPECT_FALSE(room->CapturePic());
    EXPECT_TRUE(logged("no photo"));
    EXPECT_EQ(tex, nullptr);
    EXPECT_TRUE(room->framePicture->isVisible());

    room->wallFrame->setContentSize(Size(200, 170));
    // A file where the folder should be: the save cannot be written.
    { std::ofstream(dataDir / "blocker") << "x"; }
    // The writable path now names a plain file, so no image can be created beneath it.
    FileUtils::getInstance().setWritablePath((dataDir / "blocker").string());
    // Returns true although the save will fail: the frame shows the texture held in memory and
    // does not depend on the file.
    EXPECT_TRUE(room->CapturePic());
    step(1);  // the save runs with the next frame's drawing
    EXPECT_TRUE(logged("cannot save"));
    ASSERT_NE(room->photoSprite(), nullptr);
    EXPECT_EQ(room->photoSprite()->getTexture(), tex);
}

}  // namespace
