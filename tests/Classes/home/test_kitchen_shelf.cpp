// The kitchen's food shelf and feeding: the build, turning the row, eating
// (each column its own clamped change), refusals, the toothache, the last
// unit leaving its gap, the rebuild after the shop frame, damaged counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitchenFixture.h"
#include "engine/labels/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

#include "core/GameConstants.h"
#include "shop/MainShopScreen.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

// Shared helpers for the shelf tests. Slots are numbered from 1, and a slot's number is not its
// place in the row: turning the row changes the x positions while foods[slot] stays the same food.
class KitchenShelf : public KitchenFixture {
protected:
    // Relies on the label being the badge's first child. The slot must be filled, because
    // badges[slot] is dereferenced unchecked; after a food runs out it is null.
    Label* label(int slot) const { return dynamic_cast<Label*>(room->badges[slot]->getChildren().front()); }
    // Lists positions in slot order, not left to right, and leaves out empty slots. After a turn
    // the values therefore need not rise.
    std::vector<float> xs() const {
        std::vector<float> out;
        for (int s = 1; s <= KitchenRoom::kFoods; ++s)
            if (room->foods[s]) out.push_back(room->foods[s]->getPositionX());
        return out;
    }
    // Owned slots seen on the table, left to right, by food number.
    std::vector<int> seen() const {
        // Sorting the pairs orders them by x first, so the food numbers come out as the player
        // reads them. Foods beyond the fourth place keep a position but have scale 0, and the
        // scale test drops them.
        std::vector<std::pair<float, int>> v;
        for (int s = 1; s <= KitchenRoom::kFoods; ++s)
            if (room->foods[s] && room->foods[s]->getScale() == 1)
                v.push_back({room->foods[s]->getPositionX(), room->foods[s]->getTag()});
        std::sort(v.begin(), v.end());
        std::vector<int> out;
        for (auto& p : v) out.push_back(p.second);
        return out;
    }
    // The draw must be queued before the tap, since eating uses it to decide on a toothache. The
    // default 1 is harmless; only a 7 strikes. The fridge has to be open and the food in view for
    // the tap to reach it.
    void feedSlot(int slot, int toothacheDraw = 1) {
        RandomSource::getInstance().queueInt(toothacheDraw);
        tapOn(room->foods[slot]);
    }
    // Calls the button handler directly instead of touching the arrow. Tag 1 turns right, and
    // other values turn left.
    void turn(int tag) { room->buttonAction(tag == 1 ? room->arrowRight : room->arrowLeft); }
};

TEST_F(KitchenShelf, BuildsOneSlotPerOwnedFoodFourInView) {
    own(2, 3, {0, 4, 9});
    own(5, 1);
    own(9, 7);
    own(12, 2);
    own(30, 1);
    enter();
    EXPECT_EQ(room->shelfCount, 5);
    EXPECT_EQ(room->shelfLastSlot, 5);
    // Places are 120 apart, starting at 135, so slot 5 stands at 135 + 4 * 120 = 615. It is
    // positioned like the others although it is scaled to 0.
    EXPECT_EQ(xs(), (std::vector<float>{135, 255, 375, 495, 615}));
    EXPECT_EQ(seen(), (std::vector<int>{2, 5, 9, 12}));
    EXPECT_EQ(room->badges[5]->getScale(), 0);
    // Half the food's width to the right.
    EXPECT_FLOAT_EQ(room->badges[1]->getPositionX(), 135 + room->foods[1]->getContentSize().width / 2);
    EXPECT_EQ(label(1)->getString(), "3");
    EXPECT_EQ(label(1)->getTag(), 3);
    EXPECT_EQ(room->shelfValues[1][1], 4);
    EXPECT_EQ(room->shelfValues[1][2], 9);
    EXPECT_EQ(room->arrowLeft->getScale(), 1);
    EXPECT_EQ(room->fridgeBasket->getFileName(), "kit_basket_food.png");
    EXPECT_EQ(room->shopButtonTable->getScale(), 0);

    // Four foods: no arrows.
    foodCounter[30] = 0;
    // Calling addFruits again rebuilds the shelf from the counters. With food 30 at 0 only four
    // foods are left, which fit without turning.
    room->addFruits(0);
    EXPECT_EQ(room->arrowRight->getScale(), 0);
}

// A right turn moves the foods one place on, and the last one comes round to the front: 1 2 3 4
// (5) becomes 5 1 2 3 (4). Two left turns then give 1 2 3 4 and 2 3 4 5, with food 1 waiting at
// 615.
TEST_F(KitchenShelf, ArrowsTurnTheRowRoundAndHoldForFourTenths) {
    for (int food : {1, 2, 3, 4, 5}) own(food, 1);
    enter();
    openFridge();
    tapOn(room->arrowRight);
    EXPECT_EQ(seen(), (std::vector<int>{5, 1, 2, 3}));
    // Within its 0.4 s lock the arrow clicks and does nothing.
    const int clicks = timesPlayed("btn.mp3");
    tapOn(room->arrowRight);
    EXPECT_EQ(timesPlayed("btn.mp3"), clicks + 1);
    EXPECT_EQ(seen(), (std::vector<int>{5, 1, 2, 3}));
    // Thirty frames outlast the lock. Without the wait the next arrow tap would only click.
    step(30);
    tapOn(room->arrowLeft);
    step(30);
    tapOn(room->arrowLeft);
    EXPECT_EQ(seen(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(room->foods[1]->getPositionX(), 615);  // 120 n + 15
    EXPECT_FLOAT_EQ(room->badges[1]->getPositionX(), 615 + room->foods[1]->getContentSize().width / 2);
}

// One tap on a food and its outcome. Column 0 is added to all four needs, column 1 to need 1 and
// column 2 to need 2. The food starts with two units, so countAfter is 1 when eaten and 2 when
// refused.
struct FeedCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    std::vector<int> values;  // columns 0..4
    int needs[4];
    int hint;                 // set before the build (1 and 5 stay)
    bool asleep;
    int needsAfter[4];
    int countAfter;
    int eatSounds;            // "food_eat1.mp3", once per non-zero column
    bool angry;
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes. It has to
// stay in the same namespace as FeedCase.
void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.name; }

// Two clamps worked out: 50 + 80 stops at 100 for each of the two needs, and a column 0 of 10
// turns needs 50, 50, 50, 95 into 60, 60, 60, 100. A food with only zeros changes no need and
// makes no eating sound, yet still costs a unit.
const FeedCase kFeedCases[] = {
    {"TwoColumnsRaiseBothNeeds", {0, 10, 20}, {50, 50, 50, 50}, 0, false, {60, 70, 50, 50}, 1, 2, false},
    {"EachColumnIsClampedOnItsOwn", {0, 80, 80}, {50, 50, 50, 50}, 0, false, {100, 100, 50, 50}, 1, 2, false},
    {"AnAllZeroFoodIsStillCounted", {0, 0, 0, 0, 0}, {50, 50, 50, 50}, 0, false, {50, 50, 50, 50}, 1, 0, false},
    {"ColumnZeroGoesToEveryNeed", {10}, {50, 50, 50, 95}, 0, false, {60, 60, 60, 100}, 1, 1, false},
    {"HintGameStillFeeds", {0, 0, 5}, {50, 50, 10, 50}, 0, false, {50, 55, 10, 50}, 1, 1, false},
    {"HintSleepStillFeeds", {0, 0, 5}, {50, 50, 50, 10}, 0, false, {50, 55, 50, 10}, 1, 1, false},
    {"HintFoodFeeds", {0, 0, 5}, {50, 10, 50, 50}, 0, false, {50, 15, 50, 50}, 1, 1, false},
    {"TheToiletFirst", {0, 0, 5}, {10, 50, 50, 50}, 0, false, {10, 50, 50, 50}, 2, 0, true},
    {"TheHospitalFirst", {0, 0, 5}, {50, 50, 50, 50}, 5, false, {50, 50, 50, 50}, 2, 0, true},
    {"ASleepingCatEatsNothingAndSaysNothing", {0, 0, 5}, {50, 50, 50, 50}, 0, true, {50, 50, 50, 50}, 2, 0, false},
};

class KitchenFeeding : public KitchenShelf, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(KitchenFeeding, ATappedFoodIsEatenOrRefused) {
    const FeedCase& c = GetParam();
    // Stock, needs, hint and sleep are set before enter(), because the room reads them while it is
    // built.
    own(7, 2, c.values);
    setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
    popUpNumber = c.hint;
    setSleeping(c.asleep);
    enter();
    openFridge();
    // Taken after the fridge has opened, so its door sound is not among the effects examined
    // below.
    const size_t before = effectsPlayed().size();
    const Vec2 home = room->foods[1]->getPosition();
    feedSlot(1);
    step(90);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(need(n), c.needsAfter[n - 1]) << "need " << n;
    EXPECT_EQ(foodCounter[7], c.countAfter);
    EXPECT_EQ(label(1)->getString(), std::to_string(c.countAfter));
    const auto played = effectsSince(before);
    EXPECT_EQ(std::count(played.begin(), played.end(), "food_eat1.mp3"), c.eatSounds);
    EXPECT_EQ(std::count(played.begin(), played.end(), "angry2.mp3") > 0, c.angry);
    // Eaten or refused, the food is back on its place afterwards.
    EXPECT_EQ(room->foods[1]->getPosition(), home);
    EXPECT_EQ(room->foods[1]->getScale(), 1);
    // Zero means no food is held, which works because slots start at 1.
    EXPECT_EQ(room->selectedSlot, 0);
    // Nothing of the value table is written.
    for (size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(foodValue[7][k], c.values[k]);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, KitchenFeeding, ::testing::ValuesIn(kFeedCases),
                         [](const ::testing::TestParamInfo<FeedCase>& info) { return info.param.name; });

TEST_F(KitchenShelf, EatingPlaysTheMealAndADroppedFoodGoesHomeUncounted) {
    own(7, 3, {0, 0, 5});
    enter();
    openFridge();
    const Vec2 home = room->foods[1]->getPosition();
    // Dragged somewhere else: home again, nothing eaten.
    drag(testing_support::worldCentre(room->foods[1]), world(Vec2(800, 150)));
    step(30);
    EXPECT_EQ(room->foods[1]->getPosition(), home);
    EXPECT_EQ(foodCounter[7], 3);
    // Dragged to the mouth: eaten.
    RandomSource::getInstance().queueInt(1);
    // The draw queued just above keeps the toothache out of this meal, so only the eating
    // animations are on the track.
    drag(testing_support::worldCentre(room->foods[1]), world(Vec2(525, 230)));
    EXPECT_EQ(foodCounter[7], 2);
    EXPECT_EQ(track(), (std::vector<std::string>{"food_eat1", "food_gastro"}));
}

// The food feeds need 2 only, so a change in need 1 can come from the toothache alone: 50 - 20 =
// 30.
TEST_F(KitchenShelf, ToothacheStrikesOnASevenOnly) {
    for (int draw : {6, 7}) {  // the strike last: it restarts the process
        SCOPED_TRACE(draw);
        own(7, 3, {0, 0, 5});
        setNeeds(50, 50, 50, 50);
        popUpNumber = 0;
        whichInjary = 0;
        IsTreatMentDone = true;
        // Leaves an older visit pending, so the check after the restart also shows that a strike
        // clears it.
        UserDefault::getInstance().setBoolForKey("isHospitalView3", true);
        enter();
        openFridge();
        feedSlot(1, draw);
        const bool struck = draw == 7;
        EXPECT_EQ(whichInjary, struck ? 1 : 0);
        EXPECT_EQ(popUpNumber, struck ? 5 : 0);
        EXPECT_EQ(IsTreatMentDone, !struck);
        EXPECT_EQ(need(1), struck ? 30 : 50);
        EXPECT_EQ(catNode()->findSlot("other/head_dentist")->getColor().a, struck ? 1 : 0);
        if (!struck) continue;
        // Only the new visit is pending, and it is flushed.
        restartProcess();
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(UserDefault::getInstance().getBoolForKey("isHospitalView" + std::to_string(k)), k == 1);
    }
}

// Slots are not renumbered when a food runs out. Slot 2 becomes null, and the foods of slots 3, 4
// and 5 each move 120 to the left, for example slot 3 from 375 to 255.
TEST_F(KitchenShelf, TheLastUnitEmptiesItsSlotAndTheRowClosesUp) {
    for (int food : {1, 2, 3, 4, 5}) own(food, 1, {0, 0, 1});
    enter();
    openFridge();
    feedSlot(2);
    step(30);
    EXPECT_EQ(room->foods[2], nullptr);
    EXPECT_EQ(room->badges[2], nullptr);
    EXPECT_EQ(room->shelfCount, 4);
    EXPECT_EQ(xs(), (std::vector<float>{135, 255, 375, 495}));
    EXPECT_EQ(seen(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(room->arrowLeft->getScale(), 0);
    EXPECT_TRUE(logged("numberOfBottles=4"));
    // Gone with their food: no stray sprite is left on the table.
    EXPECT_EQ(room->foodTable->getChildrenCount(), 4u * 2 + 1);

    // Slot 2 is already empty and must be skipped, since feedSlot dereferences the food. Four
    // foods or fewer are all in view, so no turning is needed between meals.
    for (int slot : {1, 3, 4, 5}) {
        feedSlot(slot);
        step(30);
    }
    EXPECT_EQ(room->shelfCount, 0);
    EXPECT_EQ(room->shopButtonTable->getScale(), 1);
    EXPECT_EQ(room->fridgeBasket->getFileName(), "kit_basket_empty.png");
}

// After the left turn the row reads 2 3 4 5 6 1 from 135 to 735. Eating food 3 at 255 pulls in
// what stands to its right, so food 1 goes from 735 to 615 even though its slot number is lower.
TEST_F(KitchenShelf, ATurnedRowClosesItsGapFromTheRight) {
    for (int food : {1, 2, 3, 4, 5, 6}) own(food, 1);
    enter();
    openFridge();
    turn(0);  // slot 1 goes round to 735
    step(30);
    feedSlot(3);  // food 3 at 255
    step(30);
    EXPECT_EQ(seen(), (std::vector<int>{2, 4, 5, 6}));
    EXPECT_FLOAT_EQ(room->foods[1]->getPositionX(), 615);
}

TEST_F(KitchenShelf, TheShopFrameRebuildsTheShelfCleanAfterAFoodRanOut) {
    for (int food = 1; food <= 6; ++food) own(food, 1);
    enter();
    openFridge();
    // Foods 1 and 2 run out: four foods stand in slots 3..6.
    feedSlot(1);
    step(30);
    feedSlot(2);
    step(30);
    tapRoom(Vec2(899, 614));
    auto* shop = dynamic_cast<MainShopScreen*>(room->getChildByTag(kPopupTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(shop->cameFrom, 3);
    EXPECT_TRUE(PlayExpressionSound);
    own(40, 2);  // bought meanwhile
    // The shop takes the sender's tag as its choice; this plain node with tag 0 sends the player
    // back to the kitchen.
    Node home;
    home.setTag(0);
    shop->buttonAction(&home);
    step(2);

    EXPECT_EQ(room->shelfCount, 5);
    // The rebuild numbers the foods afresh: 3, 4, 5, 6 and 40 take slots 1 to 5. Slot 6 held food
    // 6 before and must now be null, or it would point at a removed sprite.
    for (int s = 6; s <= KitchenRoom::kFoods; ++s) EXPECT_EQ(room->foods[s], nullptr) << s;
    EXPECT_EQ(room->foods[5]->getTag(), 40);
    // A food and its badge for each of five slots, plus one further child, make 11. Leftovers of
    // the old shelf would raise the number.
    EXPECT_EQ(room->foodTable->getChildrenCount(), 5u * 2 + 1);
    // Every slot the player can page to and pick still stands on the table
    // (a freed one would be caught by the sanitizers here).
    for (int i = 0; i < 6; ++i) {
        turn(1);
        step(30);
        for (int s = 1; s <= KitchenRoom::kFoods; ++s)
            if (room->foods[s]) {
                EXPECT_EQ(room->foods[s]->getParent(), room->foodTable);
            }
    }
    feedSlot(5);  // one turn past the round: food 40 stands first
    step(30);
    EXPECT_EQ(foodCounter[40], 1);
}

TEST_F(KitchenShelf, ADamagedCountMeansNoneAndIsLeftAsStored) {
    own(4, -3);
    own(8, 2);
    enter();
    EXPECT_EQ(room->shelfCount, 1);
    EXPECT_EQ(room->foods[1]->getTag(), 8);
    EXPECT_EQ(foodCounter[4], -3);
    room->addFruits(0);
    const auto& lines = LogSink::getInstance().all();
    // One line comes from the build on entry and one from the addFruits call, so each build
    // reports the damaged count again.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("food count below 0") != std::string::npos; }),
              2);
}

TEST_F(KitchenShelf, TheFridgeRaisesTheFoodTableWithItsShopButtons) {
    popUpNumber = 2;
    setNeeds(50, 10, 50, 50);
    enter();
    openFridge();
    EXPECT_EQ(room->foodTable->getPosition(), Vec2(512, 78.5f));
    EXPECT_FALSE(room->fridgeDoor->isVisible());
    EXPECT_EQ(room->shopButtonFridge->getScale(), 1);
    EXPECT_EQ(room->shopButtonTable->getScale(), 1);  // nothing owned
    for (Sprite* piece : room->trash) EXPECT_EQ(piece->getLocalZOrder(), 20);
    // A hungry cat looks at the shelf while the fridge stands open.
    EXPECT_EQ(cat().idleList, (std::vector<std::string>{"food_still1", "food_still2"}));

    // The same call closes the fridge again. The table goes back down by 400, from 78.5 to -321.5,
    // and the trash pieces return from order 20 to 50.
    openFridge();
    EXPECT_EQ(room->foodTable->getPosition(), Vec2(512, -321.5f));
    EXPECT_EQ(room->shopButtonFridge->getScale(), 0);
    for (Sprite* piece : room->trash) EXPECT_EQ(piece->getLocalZOrder(), 50);
    EXPECT_EQ(cat().idleList, (std::vector<std::string>{"hungry1", "hungry2", "hungry3"}));
    EXPECT_EQ(timesPlayed("refrigerator_open.mp3"), 1);
    EXPECT_EQ(timesPlayed("refrigerator_close.mp3"), 1);
}

}  // namespace
