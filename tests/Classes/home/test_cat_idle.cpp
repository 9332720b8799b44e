// The need hint's rules and the per-frame idle step: the chain of random idle
// animations with their voices and the phone, and the screens' extra duties
// (the shower sound, the living room's speakers, the map's fountain).
#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/nodes/Sprite.h"

using namespace eng;
using namespace cat_testing;

namespace {

class CatIdle : public CatFixture {};

struct HintCase {
    const char* what;
    int needs[4];  // health, food, happiness, sleep
    int before;
    int entry;     // after the entry rule of a room other than the bathroom
    int refresh;   // after one frame refresh
};

TEST_F(CatIdle, HintRulesTakeHealthFoodSleepHappinessInThatOrderAndKeepToiletAndHospital) {
    const HintCase cases[] = {
        {"health first", {14, 10, 50, 50}, 0, 1, 1},
        {"sleep before happiness", {20, 20, 10, 10}, 0, 4, 4},
        {"happiness last", {20, 20, 10, 50}, 2, 3, 3},
        {"15 is not pressing", {15, 15, 15, 15}, 3, 3, 0},
        {"toilet is sticky", {100, 10, 100, 100}, 1, 2, 1},
        {"hospital is sticky", {10, 10, 10, 10}, 5, 5, 5},
        {"a stale hint goes", {50, 50, 50, 50}, 4, 4, 0},
    };
    CatActor& cat = make(CatScreen::Kitchen);
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
        popUpNumber = c.before;
        cat.ApplyEntryRule();
        EXPECT_EQ(popUpNumber, c.entry);
        popUpNumber = c.before;
        cat.RefreshHint();
        EXPECT_EQ(popUpNumber, c.refresh);
    }
}

TEST_F(CatIdle, TheBuildsRulesDifferByScreen) {
    struct Case {
        CatScreen screen;
        bool asleep;
        int needs[4];
        int before;
        int afterStart, afterEnd;
    };
    const Case cases[] = {
        // Only the bathroom clears the hint when nothing is pressing.
        {CatScreen::BathRoom, false, {50, 50, 50, 50}, 3, 0, 0},
        {CatScreen::Kitchen, false, {50, 50, 50, 50}, 3, 3, 3},
        // Calm: all above 80 clears the hint in the rooms, but not on the map.
        {CatScreen::BedRoom, false, {90, 90, 90, 90}, 1, 1, 0},
        {CatScreen::LivingRoom, false, {81, 81, 81, 81}, 4, 4, 0},
        {CatScreen::LivingRoom, false, {81, 80, 81, 81}, 4, 4, 4},
        {CatScreen::TownMap, false, {90, 90, 90, 90}, 1, 1, 1},
        // The sleeping cat's bedroom leaves the hint to its sleep.
        {CatScreen::BedRoom, true, {90, 90, 90, 90}, 1, 1, 1},
        {CatScreen::BathRoom, false, {90, 90, 90, 90}, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenName(c.screen)) + (c.asleep ? " asleep" : ""));
        freshScreen();
        setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
        setSleeping(c.asleep);
        popUpNumber = c.before;
        CatActor& cat = make(c.screen);
        cat.ApplyBuildStartRule();
        EXPECT_EQ(popUpNumber, c.afterStart);
        cat.ApplyBuildEndRule();
        EXPECT_EQ(popUpNumber, c.afterEnd);
    }
}

TEST_F(CatIdle, EveryIdleFrameRefreshesTheHintFromTheStoredNeeds) {
    make(CatScreen::TownMap);
    popUpNumber = 0;
    setNeeds(50, 10, 50, 50);
    step(1);
    EXPECT_EQ(popUpNumber, 2);
    setNeeds(50, 50, 50, 50);
    step(1);
    EXPECT_EQ(popUpNumber, 0);
}

TEST_F(CatIdle, TheChainQueuesOnePickBehindTheCurrentAnimationAndVoicesWhatPlays) {
    RandomSource::getInstance().queueArc4(2, 12);  // "still3", then "still2" (12 mod 62 is the 13th)
    CatActor& cat = make(CatScreen::BathRoom);
    step(1);
    // Behind the start pose, voiced as the start pose.
    EXPECT_EQ(track(), (std::vector<std::string>{"still1", "still3"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"still1.mp3"}));
    const unsigned firstVoice = cat.voiceEffectId;

    // Nothing more while a pick waits behind the current animation.
    step(5);
    EXPECT_EQ(track().size(), 2u);
    EXPECT_EQ(timesPlayed("still1.mp3"), 1);

    // The frame "still3" takes over, the next pick queues and "still3" speaks.
    const int frames = stepUntil([&] { return current() == "still3"; });
    EXPECT_LE(frames, 15);
    EXPECT_EQ(track(), (std::vector<std::string>{"still3", "still2"}));
    EXPECT_EQ(effectsPlayed().back(), "still3.mp3");
    EXPECT_NE(cat.voiceEffectId, firstVoice);
    EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), "effect stop " + std::to_string(firstVoice)) !=
                sounds().end());
}

TEST_F(CatIdle, OnTheMapTheFirstNamePlaysBeforeEveryPickAndOnlyThePicksSpeak) {
    RandomSource::getInstance().queueArc4(40, 41);  // "meditation", then "mobile1"
    make(CatScreen::TownMap);
    step(1);
    EXPECT_EQ(track(), (std::vector<std::string>{"still1", "still1", "meditation"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"still1.mp3"}));

    stepUntil([&] { return current() == "meditation"; });
    EXPECT_EQ(track(), (std::vector<std::string>{"meditation", "still1", "mobile1"}));
    // The queued "still1" that played in between got no voice.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"still1.mp3", "meditation.mp3"}));
}

TEST_F(CatIdle, AnEmptyTrackVoicesTheAnimationJustAdded) {
    RandomSource::getInstance().queueArc4(44);
    CatActor& cat = make(CatScreen::LivingRoom);
    cat.cat->clearTracks();
    cat.SetIdleList({"fart2", "injury4"});
    step(1);
    EXPECT_EQ(track(), std::vector<std::string>{"fart2"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fart2.mp3"});
}

TEST_F(CatIdle, TheVoiceAndTheRingAreMutedWhileAnOverlayIsOpenOrTheCatSleeps) {
    struct Case {
        const char* what;
        bool overlay;
        bool asleep;
    };
    for (const Case& c : {Case{"free", false, false}, Case{"overlay", true, false}, Case{"asleep", false, true}}) {
        SCOPED_TRACE(c.what);
        freshScreen();
        AudioEngine::getInstance().reset();
        auto& store = UserDefault::getInstance();
        store.setIntegerForKey("Mobile", 3);
        store.setIntegerForKey("Music", 4);
        PlayExpressionSound = c.overlay;
        setSleeping(c.asleep);
        CatActor& cat = make(CatScreen::BedRoom);  // the bedroom cat starts with an empty track
        cat.SetIdleList({"mobile2"});
        step(1);
        EXPECT_EQ(current(), "mobile2");
        // The phone shows during a call, rung or not.
        EXPECT_EQ(slotAlpha("other/phone_3_off"), 1);
        const bool loud = !c.overlay && !c.asleep;
        EXPECT_EQ(timesPlayed("mobile2.mp3"), loud ? 1 : 0);
        EXPECT_EQ(timesPlayed("mobile_ringtone_4.mp3"), loud ? 1 : 0);
        EXPECT_EQ(cat.ringEffectId != 0, loud);

        // The next idle stops voice and ring and puts the phone away.
        cat.SetIdleList({"still2"});
        stepUntil([&] { return current() == "still2"; });
        EXPECT_EQ(slotAlpha("other/phone_3_off"), 0);
        if (loud) {
            const std::string stopRing = "effect stop " + std::to_string(cat.ringEffectId);
            EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), stopRing) != sounds().end());
        }
        PlayExpressionSound = false;
        setSleeping(false);
    }
}

TEST_F(CatIdle, ARingtoneOutOfRangeIsSilentAndLogged) {
    UserDefault::getInstance().setIntegerForKey("Mobile", 1);
    UserDefault::getInstance().setIntegerForKey("Music", 9);
    CatActor& cat = make(CatScreen::BedRoom);
    cat.SetIdleList({"mobile4"});
    step(1);
    EXPECT_EQ(timesPlayed("mobile4.mp3"), 1);
    for (const std::string& e : effectsPlayed()) EXPECT_EQ(e.find("ringtone"), std::string::npos) << e;
    EXPECT_TRUE(logged("\"Music\" is 9"));
    EXPECT_EQ(slotAlpha("other/phone_1_off"), 1);
}

TEST_F(CatIdle, TheLivingRoomsDancesGetNoVoiceButTheLastVoiceStillStops) {
    CatActor& cat = make(CatScreen::LivingRoom);
    step(1);
    const unsigned voice = cat.voiceEffectId;
    ASSERT_NE(voice, 0u);
    // The TV starts a dance over the idle chain.
    cat.cat->clearTracks();
    cat.cat->setAnimation(0, "dance3", false);
    step(1);
    EXPECT_EQ(current(), "dance3");
    EXPECT_EQ(timesPlayed("dance3.mp3"), 0);
    EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), "effect stop " + std::to_string(voice)) !=
                sounds().end());
}

TEST_F(CatIdle, MissingAnimationsPlayNothingAndAnEmptyListQueuesNothing) {
    without = {"still4"};
    RandomSource::getInstance().queueArc4(3, 3);
    CatActor& cat = make(CatScreen::BedRoom);
    // Only a missing animation to pick: nothing plays, nothing speaks, one log line.
    cat.SetIdleList({"still4"});
    step(3);
    EXPECT_EQ(current(), "");
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(std::count_if(LogSink::getInstance().all().begin(), LogSink::getInstance().all().end(),
                            [](const std::string& l) { return l.find("no animation \"still4\"") != l.npos; }),
              1);
    // The chain goes on with the next pick.
    cat.SetIdleList({"still5"});
    step(1);
    EXPECT_EQ(current(), "still5");

    cat.cat->clearTracks();
    cat.SetIdleList({});
    const size_t calls = sounds().size();
    step(3);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(sounds().size(), calls);
}

TEST_F(CatIdle, AilmentSlotsFollowTheHospitalEveryFrame) {
    whichInjary = 2;
    make(CatScreen::TownMap);
    EXPECT_EQ(slotAlpha("other/tail_tail_hurt"), 1);
    IsTreatMentDone = true;
    step(1);
    EXPECT_EQ(slotAlpha("other/tail_tail_hurt"), 0);
    IsTreatMentDone = false;
    step(1);
    EXPECT_EQ(slotAlpha("other/tail_tail_hurt"), 1);
}

TEST_F(CatIdle, ReactionsDrawTheirNumberFromTheirScreensRange) {
    struct Case {
        CatScreen screen;
        int hint;
        int draw;  // scripted uniform draw
        const char* animation;
    };
    const Case cases[] = {
        {CatScreen::BathRoom, 1, 5, "angry5"},   {CatScreen::BathRoom, 2, 9, "exited9"},
        {CatScreen::Kitchen, 2, 4, "angry4"},    {CatScreen::Kitchen, 3, 4, "exited4"},
        {CatScreen::Kitchen, 1, 1, "angry1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        freshScreen();
        popUpNumber = c.hint;
        CatActor& cat = make(c.screen);
        RandomSource::getInstance().queueInt(c.draw);
        cat.activityAnimation();
        EXPECT_EQ(track(), std::vector<std::string>{c.animation});
        EXPECT_EQ(effectsPlayed().back(), std::string(c.animation) + ".mp3");
    }
    // A voiced reaction ignores the mute.
    PlayExpressionSound = true;
    RandomSource::getInstance().queueInt(2);
    actor->activityAnimation();
    EXPECT_EQ(effectsPlayed().back(), "angry2.mp3");
}

TEST_F(CatIdle, TheBathroomShowerSoundRestartsEverySixSecondsWhileTheWaterRuns) {
    bool water = true;
    CatHooks hooks;
    hooks.showerWaterVisible = [&] { return water; };
    CatActor& cat = make(CatScreen::BathRoom, hooks);
    step(1);
    EXPECT_EQ(timesPlayed("shower.mp3"), 1);
    EXPECT_TRUE(cat.isShowerSoundPlaying);
    step(387);  // 6.45 s
    EXPECT_EQ(timesPlayed("shower.mp3"), 1);
    step(2);
    EXPECT_EQ(timesPlayed("shower.mp3"), 2);
    // Muted while an overlay is open; off with the water.
    PlayExpressionSound = true;
    step(400);
    EXPECT_EQ(timesPlayed("shower.mp3"), 2);
    PlayExpressionSound = false;
    water = false;
    step(400);
    EXPECT_EQ(timesPlayed("shower.mp3"), 2);
}

TEST_F(CatIdle, TheLivingRoomsSpeakersStandStillWhileTheTvIsOff) {
    Node* speaker = Node::create();
    screen->addChild(speaker);
    CatHooks hooks;
    hooks.speakers = [&] { return std::vector<Node*>{speaker, nullptr}; };
    CountTv = 3;
    make(CatScreen::LivingRoom, hooks);
    step(1);
    EXPECT_FALSE(speaker->isPaused());
    for (int off : {0, 10}) {
        CountTv = off;
        speaker->resume();
        step(1);
        EXPECT_TRUE(speaker->isPaused()) << off;
    }
}

TEST_F(CatIdle, TheFountainSoundsOnlyWhileOnScreenWithAJetOn) {
    Node* world = Node::create();
    screen->addChild(world);
    Node* fountain = Node::create();
    world->addChild(fountain);
    fountain->setPosition(500, 200);
    int jets = 0;
    CatHooks hooks;
    hooks.fountain = [&] { return fountain; };
    hooks.fountainState = [&] { return jets; };
    make(CatScreen::TownMap, hooks);

    step(1);
    EXPECT_EQ(timesPlayed("fountain.mp3"), 0);
    jets = 1;
    step(1);
    EXPECT_EQ(timesPlayed("fountain.mp3"), 1);
    EXPECT_TRUE(isFountanSoundOn);
    const std::string stopLoop = "effect stop " + std::to_string(FountainSound);
    EXPECT_EQ(sounds().back(), "effect play fountain.mp3 loop=1 id=" + std::to_string(FountainSound));
    step(10);
    EXPECT_EQ(timesPlayed("fountain.mp3"), 1);

    // The world turns it off the screen: silent, and back on when it returns.
    world->setPosition(1200, 0);
    step(1);
    EXPECT_FALSE(isFountanSoundOn);
    EXPECT_EQ(sounds().back(), stopLoop);
    world->setPosition(0, 0);
    step(1);
    EXPECT_EQ(timesPlayed("fountain.mp3"), 2);
}

}  // namespace
