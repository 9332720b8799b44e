// The cat as each of the five screens builds it: files and parse cache,
// place, z, tag, start pose, the asleep row, the idle lists by hint and room
// state, and the look (skin, dress, eyes, phone, ailments) with bad numbers.
#include <gtest/gtest.h>

#include "CatFixture.h"

using namespace eng;
using namespace cat_testing;

namespace {

// Builds the cat for one screen after another and compares the result with tables of expected
// values. Where the look matters, the globals and the "Mobile" setting are filled in before make,
// because the build reads them; the setters are then tried on the finished cat. Tests that loop
// over rows call freshScreen before each build, so that a row does not inspect the previous row's
// screen. IdleLists feeds the room state in through hooks and calls NormalAnimation to rebuild the
// list before reading it.
class CatProfiles : public CatFixture {};

// The map shares the bathroom's file and expects the same place, z, tag and start, so a change to
// that skeleton file touches both screens. The bedroom and the living room agree on place, z and
// tag but not on the start: the bedroom expects no current animation at all, the living room
// still1.
TEST_F(CatProfiles, EachScreenBuildsItsCatWhereAndHowItsProfileSays) {
    struct Case {
        CatScreen screen;
        const char* json;
        Vec2 position;
        int z;
        int tag;  // the engine's default where the screen marks picks otherwise
        const char* start;
    };
    const Case cases[] = {
        {CatScreen::BathRoom, "cat_slot_bathroom.json", {500, 48}, 50, 1, "still1"},
        {CatScreen::BedRoom, "cat_slot_bad_room.json", {250, 48}, 10, Node::INVALID_TAG, ""},
        {CatScreen::Kitchen, "cat_slot_kitchen.json", {500, 48}, 50, 1, "still1"},
        {CatScreen::LivingRoom, "cat_slot_living_room.json", {250, 48}, 10, Node::INVALID_TAG, "still1"},
        {CatScreen::TownMap, "cat_slot_bathroom.json", {500, 48}, 50, 1, "still1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(screenName(c.screen));
        freshScreen();
        WhichCat = 3;
        CatActor& cat = make(c.screen);
        EXPECT_EQ(lastJson, c.json);
        EXPECT_EQ(cat.cat->getParent(), screen);
        EXPECT_EQ(cat.cat->getPosition(), c.position);
        EXPECT_EQ(cat.cat->getLocalZOrder(), c.z);
        EXPECT_EQ(cat.cat->getTag(), c.tag);
        EXPECT_EQ(current(), c.start);
        // The skin name is the letter c followed by WhichCat, so 3 must give c3.
        EXPECT_EQ(cat.cat->getSkeleton()->getSkin()->name, "c3");
        // The bubble waits out of sight, ready for its first pop.
        ASSERT_NE(cat.hintBubble, nullptr);
        EXPECT_EQ(cat.hintBubble->getParent(), screen);
        EXPECT_EQ(cat.hintBubble->getLocalZOrder(), 50);
        EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
        EXPECT_EQ(cat.hintBubble->getAnchorPoint(), Vec2(0, 0));
        // Both timers are registered on the screen node under their keys, not on the cat, so code
        // that stops them has to address the screen.
        EXPECT_TRUE(screen->isScheduled(CatActor::kHintKey));
        EXPECT_TRUE(screen->isScheduled(CatActor::kIdleKey));
    }
}

TEST_F(CatProfiles, OnlyTheBedroomKitchenAndLivingRoomParseTheirFilesOnce) {
    struct Case {
        CatScreen screen;
        int loadsForTwoBuilds;
    };
    // Two builds cost two loads where nothing is kept and one where the parse is cached. Each
    // caching screen has a single row, so no row finds its cache already filled by an earlier one.
    const Case cases[] = {{CatScreen::BathRoom, 2}, {CatScreen::TownMap, 2}, {CatScreen::BedRoom, 1},
                          {CatScreen::Kitchen, 1}, {CatScreen::LivingRoom, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(screenName(c.screen));
        loads = 0;
        freshScreen();
        SkeletonData* first = make(c.screen).cat->getSkeletonData();
        freshScreen();
        SkeletonData* second = make(c.screen).cat->getSkeletonData();
        EXPECT_EQ(loads, c.loadsForTwoBuilds);
        // A cached screen must hand out the very same SkeletonData object both times, not an equal
        // copy. Anything that alters this shared data would therefore reach later cats of that
        // screen too.
        EXPECT_EQ(first == second, c.loadsForTwoBuilds == 1);
    }
    // The bedroom and the living room both use "CatName", each in its own cache.
    clearCaches();
    // The loop above has already filled both caches, so without the clearing this count would stay
    // at 0. Two loads for two builds show that neither screen finds the other's entry; one cache
    // keyed by the name alone would give 1.
    loads = 0;
    freshScreen();
    make(CatScreen::LivingRoom);
    freshScreen();
    make(CatScreen::BedRoom);
    EXPECT_EQ(loads, 2);
}

TEST_F(CatProfiles, ACatAsleepInTheBedroomIsHiddenElsewhereButTheMapKeepsItsTag) {
    struct Case {
        CatScreen screen;
        float scale;
        int tag;
    };
    // Hiding is done with scale 0, not by leaving the cat out, so the node and its bubble still
    // exist and can be queried. The bathroom, kitchen and living room also change the tag to 0,
    // while the map keeps the 1 it was built with.
    const Case cases[] = {{CatScreen::BathRoom, 0, 0},
                          {CatScreen::Kitchen, 0, 0},
                          {CatScreen::LivingRoom, 0, 0},
                          {CatScreen::TownMap, 0, 1},
                          // The bedroom lays its own sleeping cat in the bed.
                          {CatScreen::BedRoom, 1, Node::INVALID_TAG}};
    // Set once before the loop, since the sleeping state has to be in place when each cat is
    // built.
    setSleeping(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(screenName(c.screen));
        freshScreen();
        CatActor& cat = make(c.screen);
        EXPECT_EQ(cat.cat->getScaleX(), c.scale);
        EXPECT_EQ(cat.cat->getTag(), c.tag);
        EXPECT_EQ(cat.hintBubble->getScale(), 0.0f);
        if (c.scale == 0) {
            EXPECT_FALSE(cat.TryPick(Vec2(500, 100))) << "a hidden cat cannot be picked up";
        }
    }
}

struct IdleCase {
    // One row of input and expectation. The size counts repeated names, so it pins the sum of the
    // weights, and the first and last names pin the order without spelling out the whole list.
    CatScreen screen;
    int hint;
    bool dark;
    bool tableUp;
    size_t size;
    const char* first;
    const char* last;
};

class IdleLists : public CatFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleLists, FollowTheHintAndTheRoom) {
    const IdleCase& c = GetParam();
    bool dark = c.dark, tableUp = c.tableUp;
    CatHooks hooks;
    // The hooks capture the locals by reference, so they must not be called after this test body
    // has ended.
    hooks.darkOverlayVisible = [&] { return dark; };
    hooks.tableUp = [&] { return tableUp; };
    popUpNumber = c.hint;
    CatActor& cat = make(c.screen, hooks);
    cat.NormalAnimation();
    // The size is asserted, not merely expected, because front and back on an empty list are
    // undefined behaviour.
    ASSERT_EQ(cat.idleList.size(), c.size);
    EXPECT_EQ(cat.idleList.front(), c.first);
    EXPECT_EQ(cat.idleList.back(), c.last);
}

// The rows also fix which rule wins. A hint with its own list beats the dark room: the kitchen
// with hint 4 in the dark gives the 3 bored entries, not the 14 dark ones. A hint the screen has
// no list for falls through: hint 2 in the dark bathroom gives the 12 dark entries, and hint 2 on
// the map the usual 48. In the kitchen, hint 2 depends on the table as well: 3 hungry entries
// without it, 2 food entries with it.
INSTANTIATE_TEST_SUITE_P(
    AllScreens, IdleLists,
    ::testing::Values(
        // Default lists: the weights are the repeats.
        IdleCase{CatScreen::BathRoom, 0, false, false, 62, "still1", "fart3"},
        IdleCase{CatScreen::BathRoom, 0, true, false, 12, "still_bored1", "still_bored2"},
        IdleCase{CatScreen::BedRoom, 0, false, false, 68, "still1", "fart3"},
        IdleCase{CatScreen::Kitchen, 0, true, false, 14, "still_bored1", "mobile2"},
        IdleCase{CatScreen::Kitchen, 0, false, false, 52, "still1", "fart3"},
        IdleCase{CatScreen::LivingRoom, 0, false, false, 47, "still1", "fart2"},
        IdleCase{CatScreen::TownMap, 0, false, false, 48, "still1", "fart3"},
        // Only the bathroom and the kitchen have a dark list.
        IdleCase{CatScreen::TownMap, 0, true, false, 48, "still1", "fart3"},
        // By hint.
        IdleCase{CatScreen::BathRoom, 1, false, false, 4, "toilet_still1", "toilet_still4"},
        IdleCase{CatScreen::Kitchen, 1, false, false, 3, "toilet_still1", "toilet_still3"},
        IdleCase{CatScreen::BathRoom, 2, true, false, 12, "still_bored1", "still_bored2"},
        IdleCase{CatScreen::Kitchen, 2, false, false, 3, "hungry1", "hungry3"},
        IdleCase{CatScreen::Kitchen, 2, false, true, 2, "food_still1", "food_still2"},
        IdleCase{CatScreen::LivingRoom, 2, false, false, 3, "hungry1", "hungry3"},
        IdleCase{CatScreen::TownMap, 2, false, false, 48, "still1", "fart3"},
        IdleCase{CatScreen::BedRoom, 3, false, false, 3, "still_bored1", "sit_in_floor_bored"},
        IdleCase{CatScreen::Kitchen, 4, true, false, 3, "still_bored1", "sit_in_floor_bored"},
        IdleCase{CatScreen::LivingRoom, 4, false, false, 47, "still1", "fart2"},
        IdleCase{CatScreen::TownMap, 5, false, false, 5, "injury1", "injury_still"},
        IdleCase{CatScreen::LivingRoom, 7, false, false, 47, "still1", "fart2"}));

TEST_F(CatProfiles, TheLitBathroomWeighsEachStillFiveTimesAsMuchAsAPhoneCall) {
    CatActor& cat = make(CatScreen::BathRoom);
    // Counting equal names gives the weight directly, as a weight is stored as that many copies in
    // the list. A name outside the screen's list, such as still12 here, counts 0.
    auto count = [&](const char* n) { return std::count(cat.idleList.begin(), cat.idleList.end(), n); };
    EXPECT_EQ(count("still1"), 5);
    EXPECT_EQ(count("still11"), 5);
    EXPECT_EQ(count("mobile2"), 1);
    EXPECT_EQ(count("still12"), 0);
}

TEST_F(CatProfiles, LookFollowsTheGlobalsAtBuildAndTheSettersAfter) {
    // These have to be set before make, as the build applies them. One dress number switches three
    // slots together, and one eye number a left and a right slot.
    TopNo = 7;
    PupilsNo = 4;
    whichInjary = 4;
    UserDefault::getInstance().setIntegerForKey("Mobile", 2);
    CatActor& cat = make(CatScreen::Kitchen);
    EXPECT_EQ(slotAlpha("cloth/dre_sl_ba_7"), 1);
    EXPECT_EQ(slotAlpha("cloth/dress_7"), 1);
    EXPECT_EQ(slotAlpha("cloth/dre_sl_fro_7"), 1);
    EXPECT_EQ(slotAlpha("cloth/dress_6"), 0);
    EXPECT_EQ(slotAlpha("cat/c_pupil_4_l"), 1);
    EXPECT_EQ(slotAlpha("cat/c_pupil_4_r"), 1);
    EXPECT_EQ(slotAlpha("cat/c_pupil_1_l"), 0);
    EXPECT_EQ(slotAlpha("other/phone_2_off"), 1);
    EXPECT_EQ(slotAlpha("other/phone_1_off"), 0);
    EXPECT_EQ(slotAlpha("other/head_fever"), 1);
    EXPECT_EQ(slotAlpha("other/head_dentist"), 0);
    // These slots belong to no part of the look chosen above, so they must stay transparent
    // although an ailment is showing.
    for (const char* s : {"other/body_dirt", "other/bandage", "other/ear_right_bandage"}) EXPECT_EQ(slotAlpha(s), 0);

    // Zero takes the dress off. The loop covers all 30 numbers, so neither the old dress 7 nor a
    // wrongly chosen one can remain visible.
    cat.SetTop(0);
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(slotAlpha("cloth/dress_" + std::to_string(n)), 0) << n;
    // A setter must hide the former choice as well as show the new one; otherwise the slots of 4
    // and 9 would be drawn together.
    cat.SetPupils(9);
    EXPECT_EQ(slotAlpha("cat/c_pupil_4_l"), 0);
    EXPECT_EQ(slotAlpha("cat/c_pupil_9_r"), 1);
    cat.SetCatSkin(11);
    EXPECT_EQ(cat.cat->getSkeleton()->getSkin()->name, "c11");
    // The reception hides an ailment's slots once it is treated.
    cat.SetAilmentSlots(4, false);
    EXPECT_EQ(slotAlpha("other/arm_left_fever"), 0);
}

TEST_F(CatProfiles, ATreatedAilmentOrNoneShowsNoAilmentSlot) {
    struct Case {
        int injury;
        bool treated;
    };
    // Three different reasons for showing nothing: a valid ailment already treated, no ailment,
    // and a number with no slots of its own.
    for (const Case& c : {Case{3, true}, Case{0, false}, Case{9, false}}) {
        SCOPED_TRACE(c.injury);
        freshScreen();
        whichInjary = c.injury;
        IsTreatMentDone = c.treated;
        make(CatScreen::BathRoom);
        for (const char* s : {"other/head_dentist", "other/tail_tail_hurt", "other/body_broken_body",
                              "other/body_fever"})
            EXPECT_EQ(slotAlpha(s), 0) << s;
    }
}

TEST_F(CatProfiles, OutOfRangeLookNumbersShowNothingLogALineAndLeaveTheRestAlone) {
    struct Case {
        const char* what;
        int skin, top, pupils, mobile;
        const char* logLine;
    };
    // Each row spoils one number and keeps the other three valid. The bad values sit just outside
    // the accepted ranges: 1 to 11 for the skin, 1 to 30 for the dress, 1 to 10 for the eyes and 1
    // to 5 for the phone. The dress rows use -1 because 0 is a valid way to wear none.
    const Case cases[] = {
        {"skin 0", 0, 2, 3, 1, "unknown cat skin 0"},
        {"skin 12", 12, 2, 3, 1, "unknown cat skin 12"},
        {"dress 31", 5, 31, 3, 1, "unknown dress 31"},
        {"dress -1", 5, -1, 3, 1, "unknown dress -1"},
        {"eyes 0", 5, 2, 0, 1, "unknown eye colour 0"},
        {"eyes 11", 5, 2, 11, 1, "unknown eye colour 11"},
        {"phone 6", 5, 2, 3, 6, "\"Mobile\" is 6"},
        {"phone 0", 5, 2, 3, 0, "\"Mobile\" is 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScreen();
        // Cleared for each row, so that a line logged by an earlier row cannot satisfy the check
        // below.
        LogSink::getInstance().clear();
        WhichCat = c.skin;
        TopNo = c.top;
        PupilsNo = c.pupils;
        UserDefault::getInstance().setIntegerForKey("Mobile", c.mobile);
        CatActor& cat = make(CatScreen::LivingRoom);
        EXPECT_TRUE(logged(c.logLine));
        const bool skinOk = c.skin >= 1 && c.skin <= 11;
        // A skeleton starts with no skin; a bad number sets none.
        Skin* skin = cat.cat->getSkeleton()->getSkin();
        EXPECT_EQ(skin ? skin->name : "", skinOk ? "c5" : "");
        int dressShown = 0, eyesShown = 0, phonesShown = 0;
        // Counting over the whole range catches a fallback to some other item as well as a missing
        // one. For dress 31 the counts must be 0 dresses, 1 pair of eyes and 1 phone.
        for (int n = 1; n <= 30; ++n) dressShown += slotAlpha("cloth/dress_" + std::to_string(n)) > 0;
        for (int n = 1; n <= 10; ++n) eyesShown += slotAlpha("cat/c_pupil_" + std::to_string(n) + "_l") > 0;
        for (int n = 1; n <= 5; ++n) phonesShown += slotAlpha("other/phone_" + std::to_string(n) + "_off") > 0;
        EXPECT_EQ(dressShown, c.top >= 1 && c.top <= 30 ? 1 : 0);
        EXPECT_EQ(eyesShown, c.pupils >= 1 && c.pupils <= 10 ? 1 : 0);
        EXPECT_EQ(phonesShown, c.mobile >= 1 && c.mobile <= 5 ? 1 : 0);
        // Place and idle list are the living room's usual ones, so a bad look number must not cut
        // the build short.
        EXPECT_EQ(cat.cat->getPosition(), Vec2(250, 48));
        EXPECT_EQ(cat.idleList.size(), 47u);
    }
}

TEST_F(CatProfiles, AMissingSkeletonStillGivesACatThatBuildsAndIdles) {
    // The real loader: no files here, so a placeholder that answers every
    // animation (logged), and the idle chain runs on it.
    CatActor::setSkeletonLoader(nullptr);
    CatActor& cat = make(CatScreen::TownMap);
    EXPECT_TRUE(logged("cat_slot_bathroom"));
    // Thirty frames let the idle chain run on the placeholder. The list still has the map's usual
    // 48 entries, so its contents do not depend on what the skeleton file provides.
    step(30);
    EXPECT_EQ(cat.cat->getParent(), screen);
    EXPECT_EQ(current(), "still1");
    EXPECT_EQ(cat.idleList.size(), 48u);
}

}  // namespace
