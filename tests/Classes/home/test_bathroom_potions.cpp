// The bathroom's potion table: what a drink does to the needs, the hint and
// the ailment; when the cat refuses; the shelf's turns, its gap closing and
// its rebuild when the shop frame closes; a damaged inventory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BathRoomFixture.h"
#include "CaseName.h"
#include "engine/labels/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"

#include "core/GameApplication.h"
#include "shop/MainShopScreen.h"

using namespace eng;
using namespace bath_testing;
using testing_support::findFirst;

namespace {

struct Potion {
    int type;
    std::array<int, 5> values;  // columns 0..4 as the shop wrote them
};

void stock(const std::vector<Potion>& potions, int count = 1) {
    for (const Potion& p : potions) {
        bottleCounter[p.type] = count;
        for (int c = 0; c < 5; ++c) bottleValue[p.type][c] = p.values[size_t(c)];
    }
}

class PotionTable : public BathRoomFixture {
protected:
    // The room with its table up.
    void enterWithTableUp() {
        enter();
        tapOn(room->potionCabinet);
        step(20);
        ASSERT_EQ(room->potionTable->getPosition(), Vec2(512, 78.5f));
    }
    Sprite* bottleOf(int type) const {
        for (Sprite* b : room->bottles)
            if (b && b->getTag() == type) return b;
        return nullptr;
    }
    Label* countLabel(int slot) const { return dynamic_cast<Label*>(room->badges[size_t(slot)]->getChildrenRef().front()); }
    void drinkByTap(int type) {
        Sprite* b = bottleOf(type);
        ASSERT_NE(b, nullptr) << "type " << type;
        tapOn(b);
        step(20);  // the bottle goes into the cat and the shelf settles
    }
    int logLines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : LogSink::getInstance().all())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
    MenuItem* homeOf(MainShopScreen* shop) const { return shop->chrome().home; }
};

// --- drinking ---

struct DrinkCase {
    const char* name;
    std::vector<Potion> potions;  // drunk in this order, one tap each
    std::array<int, 4> before;
    int hintBefore;
    std::array<int, 4> after;
    int hintAfter;
    int injury;
};

class Drinking : public PotionTable, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(Drinking, EachColumnIsAClampedChangeAndSomePotionsBringAHintOrAnAilment) {
    const DrinkCase& c = GetParam();
    setNeeds(c.before[0], c.before[1], c.before[2], c.before[3]);
    popUpNumber = c.hintBefore;
    stock(c.potions);
    enterWithTableUp();
    for (const Potion& p : c.potions) drinkByTap(p.type);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(need(n), c.after[size_t(n - 1)]) << "need " << n;
    EXPECT_EQ(popUpNumber, c.hintAfter);
    for (const Potion& p : c.potions) EXPECT_EQ(bottleCounter[p.type], 0) << "type " << p.type;
    EXPECT_EQ(whichInjary, c.injury);
    if (c.injury == 0) return;
    EXPECT_FALSE(IsTreatMentDone);
    auto& store = UserDefault::getInstance();
    for (int k = 1; k <= 4; ++k) {
        const std::string key = "isHospitalView" + std::to_string(k);
        EXPECT_EQ(store.getBoolForKey(key), k == c.injury) << key;
        EXPECT_FALSE(store.hasPending(key)) << key << " is flushed";
    }
    EXPECT_EQ(room->cat->findSlot(c.injury == 1 ? "other/head_dentist" : "other/tail_tail_hurt")->getColor().a, 1);
}

INSTANTIATE_TEST_SUITE_P(
    BathRoom, Drinking,
    ::testing::Values(
        DrinkCase{"type 5 then the toothache of 12",
                  {{5, {0, 100, 0, 0, 0}}, {12, {0, -10, 0, 0, 0}}},
                  {50, 50, 50, 50}, 0, {70, 50, 50, 50}, 5, 1},
        DrinkCase{"type 11 hurts the tail", {{11, {0, -10, 0, 0, 0}}}, {50, 50, 50, 50}, 0, {20, 50, 50, 50}, 5, 2},
        DrinkCase{"type 1 raises all four", {{1, {100, 0, 0, 0, 0}}}, {20, 30, 40, 50}, 0, {100, 100, 100, 100}, 0,
                  0},
        DrinkCase{"type 6 makes it hungry", {{6, {0, 0, -50, 0, 0}}}, {50, 50, 50, 50}, 0, {50, 0, 50, 50}, 2, 0},
        DrinkCase{"type 7 makes it sleepy", {{7, {0, 0, 0, 0, -50}}}, {50, 50, 50, 50}, 0, {50, 50, 50, 0}, 4, 0},
        DrinkCase{"type 8 makes it bored", {{8, {0, 0, 0, -50, 0}}}, {50, 50, 50, 50}, 0, {50, 50, 0, 50}, 3, 0},
        DrinkCase{"type 10 sends it to the toilet", {{10, {0, -10, 0, 0, 0}}}, {50, 50, 50, 50}, 0,
                  {40, 50, 50, 50}, 1, 0},
        DrinkCase{"types 6 7 8 10 keep the hospital hint",
                  {{6, {0, 0, -50, 0, 0}}, {7, {0, 0, 0, 0, -50}}, {8, {0, 0, 0, -50, 0}}, {10, {0, -10, 0, 0, 0}}},
                  {50, 50, 50, 50}, 5, {40, 0, 0, 0}, 5, 0},
        DrinkCase{"type 15 with the column the shop drew", {{15, {0, 0, 0, 100, 0}}}, {50, 50, 50, 50}, 0,
                  {50, 50, 100, 50}, 0, 0},
        DrinkCase{"two columns clamp each on its own", {{9, {0, -80, 80, 0, 0}}}, {50, 50, 50, 50}, 0,
                  {0, 100, 50, 50}, 1, 0}),
    testing_support::CaseName());

TEST_F(PotionTable, TypeOneStillRaisesAllFourNeedsAfterARestart) {
    stock({{1, {100, 0, 0, 0, 0}}});
    GameApplication::saveInventories();
    restartProcess();
    ASSERT_EQ(bottleCounter[1], 0);
    GameApplication::loadInventories();
    setNeeds(20, 30, 40, 50);
    enterWithTableUp();
    drinkByTap(1);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(need(n), 100) << "need " << n;
}

struct RefusalCase {
    const char* name;
    std::array<int, 4> needs;
    bool asleep;
    bool dragToMouth;  // else a tap, unless `dropAt` is set
    Vec2 dropAt;       // in the room; (0, 0): no drag
    bool drunk;
};

class Refusing : public PotionTable, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusing, AReturnedBottleChangesNoCount) {
    const RefusalCase& c = GetParam();
    setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
    setSleeping(c.asleep);
    stock({{3, {0, 0, 0, 0, 100}}}, 2);
    enterWithTableUp();
    Sprite* bottle = room->bottles[1];
    const Vec2 home = bottle->getPosition();
    const Vec2 from = centreOf(bottle);
    if (c.dragToMouth || c.dropAt != Vec2::ZERO) {
        const Vec2 to = c.dragToMouth ? Vec2(525, 231) : c.dropAt;
        drag(world(from), world(to));
    } else {
        tapOn(bottle);
    }
    const bool angry = !c.drunk && c.needs[0] < 15;
    if (angry) {
        EXPECT_EQ(current(), "angry2");
    }
    step(20);
    EXPECT_EQ(bottleCounter[3], c.drunk ? 1 : 2);
    EXPECT_EQ(countLabel(1)->getString(), c.drunk ? "1" : "2");
    EXPECT_EQ(bottle->getPosition(), home) << "back home either way";
    EXPECT_FLOAT_EQ(bottle->getScale(), 1);
    EXPECT_EQ(room->selectedSlot, 0);
    EXPECT_EQ(need(4), c.drunk ? 100 : c.needs[3]);
    if (angry) {
        EXPECT_GT(timesPlayed("angry2.mp3"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BathRoom, Refusing,
                         ::testing::Values(RefusalCase{"a tap drinks", {50, 50, 50, 50}, false, false, {}, true},
                                           RefusalCase{"a drag to the mouth drinks", {50, 50, 50, 50}, false, true, {}, true},
                                           RefusalCase{"a drop elsewhere returns", {50, 50, 50, 50}, false, false,
                                                       {300, 400}, false},
                                           RefusalCase{"a cat that needs the toilet is angry", {10, 50, 50, 50}, false,
                                                       false, {}, false},
                                           RefusalCase{"a cat asleep in the bedroom drinks nothing", {50, 50, 50, 50},
                                                       true, false, {}, false}),
                         testing_support::CaseName());

// --- the shelf ---

TEST_F(PotionTable, TheArrowsTurnSixBottlesAndSixTurnsBringThemBack) {
    for (int t = 1; t <= 6; ++t) stock({{t, {}}});
    enterWithTableUp();
    ASSERT_EQ(room->shelfCount, 6);
    EXPECT_FLOAT_EQ(room->arrowLeft->getScale(), 1);
    EXPECT_FLOAT_EQ(room->bottles[5]->getScale(), 0);

    tapOn(room->arrowLeft);
    EXPECT_FLOAT_EQ(room->bottles[1]->getPositionX(), 735);
    EXPECT_FLOAT_EQ(room->bottles[1]->getScale(), 0);
    EXPECT_FLOAT_EQ(room->bottles[5]->getPositionX(), 495);
    EXPECT_FLOAT_EQ(room->bottles[5]->getScale(), 1);
    EXPECT_FLOAT_EQ(room->badges[5]->getScale(), 1);
    EXPECT_FLOAT_EQ(room->badges[5]->getPositionX(), 495 + room->bottles[5]->getContentSize().width / 2);
    tapOn(room->arrowLeft);  // within the 0.4 s lock
    EXPECT_FLOAT_EQ(room->bottles[1]->getPositionX(), 735);
    for (int press = 2; press <= 6; ++press) {
        step(25);
        tapOn(room->arrowLeft);
    }
    for (int s = 1; s <= 6; ++s) EXPECT_FLOAT_EQ(room->bottles[size_t(s)]->getPositionX(), 135 + 120 * (s - 1));
    step(25);
    tapOn(room->arrowRight);
    EXPECT_FLOAT_EQ(room->bottles[6]->getPositionX(), 135);
    EXPECT_FLOAT_EQ(room->bottles[1]->getPositionX(), 255);
}

TEST_F(PotionTable, TheLastPotionOfATypeLeavesAndTheRowClosesUpOnATurnedShelf) {
    for (int t = 1; t <= 5; ++t) stock({{t, {}}});
    bottleCounter[4] = 2;
    enterWithTableUp();
    tapOn(room->arrowLeft);  // slots 2 3 4 5 in view, slot 1 waiting at 615
    step(25);

    // One of two: the bottle comes back with its count down.
    drinkByTap(4);
    EXPECT_EQ(countLabel(4)->getString(), "1");
    EXPECT_EQ(countLabel(4)->getTag(), 1);
    EXPECT_EQ(room->shelfCount, 5);

    drinkByTap(3);
    EXPECT_EQ(room->bottles[3], nullptr);
    EXPECT_EQ(room->shelfCount, 4);
    EXPECT_TRUE(logged("numberOfBottles=4"));
    const float xs[] = {0, 495, 135, 0, 255, 375};
    for (int s : {1, 2, 4, 5}) {
        EXPECT_FLOAT_EQ(room->bottles[size_t(s)]->getPositionX(), xs[s]) << "slot " << s;
        EXPECT_FLOAT_EQ(room->bottles[size_t(s)]->getScale(), 1) << "slot " << s;
    }
    EXPECT_FLOAT_EQ(room->arrowLeft->getScale(), 0);
    EXPECT_FLOAT_EQ(room->arrowRight->getScale(), 0);

    for (int t : {1, 2, 4, 5}) drinkByTap(t);
    EXPECT_EQ(room->shelfCount, 0);
    EXPECT_FLOAT_EQ(room->shopButtonTable->getScale(), 1);
}

TEST_F(PotionTable, TheShopFrameClosingOverTheRoomRebuildsTheShelf) {
    enterWithTableUp();
    EXPECT_FLOAT_EQ(room->shopButtonTable->getScale(), 1) << "an empty table offers the shop";
    tapOn(room->shopButtonTable);
    auto* shop = dynamic_cast<MainShopScreen*>(room->getChildByTag(5000));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 5000);
    EXPECT_EQ(shop->cameFrom, 2);
    EXPECT_TRUE(PlayExpressionSound);

    stock({{9, {0, -50, 0, 0, 0}}}, 3);  // bought
    shop->buttonAction(homeOf(shop));
    EXPECT_EQ(room->shelfCount, 1);
    ASSERT_NE(room->bottles[1], nullptr);
    EXPECT_EQ(room->bottles[1]->getTag(), 9);
    EXPECT_EQ(countLabel(1)->getString(), "3");
    EXPECT_EQ(room->shelfValues[1][1], -50);
    EXPECT_FLOAT_EQ(room->shopButtonTable->getScale(), 0);
    EXPECT_FALSE(PlayExpressionSound);
}

TEST_F(PotionTable, AStoredCountBelowZeroIsNoneWithOneLogLinePerBuild) {
    bottleCounter[4] = -3;
    stock({{7, {0, 0, 0, 0, -50}}});
    enterWithTableUp();
    EXPECT_EQ(room->shelfCount, 1);
    EXPECT_EQ(room->bottles[1]->getTag(), 7);
    EXPECT_EQ(logLines("potion counts below 0"), 1);
    EXPECT_EQ(bottleCounter[4], -3) << "nothing rewritten";

    room->addBottles();
    EXPECT_EQ(logLines("potion counts below 0"), 2);
    EXPECT_EQ(room->shelfCount, 1);
}

}  // namespace
