// The kitchen scene: what its build leaves, which step of the routing takes a
// touch where the player meets the objects (with the game's picture sizes),
// the popup guard, the bubble that lets the routing go on, and the cat that
// sleeps in the bedroom staying hidden, untouchable and silent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KitchenFixture.h"
#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/nodes/Sprite.h"

#include "core/SettingPanal.h"
#include "home/BathRoom.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

// Builds the kitchen under chosen needs, stored settings and sleep, then touches it and checks
// what answered. The room reports through lastRoute which step of its routing took the latest
// touch, with an empty text when none did, and the routing tests rest on that. Plain tests cover
// the build, the popup guard and the cat, while a table of rows feeds one parameterised test for
// the routing. Whatever the build reads must be set before enter. This helper gives the middle of
// a node's box in its parent's space, so it suits direct children of the room.
Vec2 centre(const Node* node) {
    const Rect box = node->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

class Kitchen : public KitchenFixture {
protected:
    // The cat's voice is recognised by the start of the file name. The index is the number of
    // effects played before the action under test, so older sounds do not count.
    bool anyReactionSince(size_t from) const {
        for (const std::string& e : effectsSince(from))
            if (e.rfind("exited", 0) == 0 || e.rfind("angry", 0) == 0) return true;
        return false;
    }
};

TEST_F(Kitchen, BuildLeavesTheRoomAsTheTableSays) {
    // Set before enter because the switch is placed during the build: 92 - 2 * 44 gives the x of 4
    // in the table below.
    I5Width = 44;
    enter();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(WhichLavel, 2);
    EXPECT_EQ(room->statusPanel->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.85f);

    // The name is there only for the trace, so that a failed check tells which object it belongs
    // to.
    struct Row {
        const char* name;
        Node* node;
        Vec2 at;
        int z;
        int tag;
    };
    // Both tables wait 400 below their raised height of 78.5. The cat's tag 1 means it takes
    // touches; it turns 0 while the cat is set aside or asleep.
    const Row rows[] = {
        {"light switch at 92 less twice the inset", room->lightSwitch, {4, 609}, 2, 10},
        {"drawer 2", room->drawers[1], {258.386f, 400.824f}, 6, 10},
        {"fridge door", room->fridgeDoor, {894.196f, 413.491f}, 5, 0},
        {"oven door", room->ovenDoor, {258.378f, 307.714f}, 50, 10},
        {"food table, lowered", room->foodTable, {512, -321.5f}, 52, 0},
        {"baking table, lowered", room->bakingTable, {512, -321.5f}, 52, 0},
        {"dough", room->dough, {547.525f, 130.268f}, 54, 10},
        {"table shop button", room->shopButtonTable, {512, 153}, 58, 0},
        {"cat", catNode(), {500, 48}, 50, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(r.node->getPositionX(), r.at.x, 1e-3);
        EXPECT_NEAR(r.node->getPositionY(), r.at.y, 1e-3);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        EXPECT_EQ(r.node->getTag(), r.tag);
    }
    // Hidden at start: by visibility, or at scale 0 so that nothing hits them.
    EXPECT_FALSE(room->darkOverlay->isVisible());
    EXPECT_FALSE(room->ovenOpen->isVisible());
    EXPECT_FALSE(room->upperDrawerOpen->isVisible());
    EXPECT_TRUE(room->fridgeDoor->isVisible());
    // The casts give the braced list one common type, without which the loop would not compile.
    for (Node* n : {static_cast<Node*>(room->dough), static_cast<Node*>(room->breadPlate),
                    static_cast<Node*>(room->shopButtonFridge), static_cast<Node*>(cat().hintBubble)})
        EXPECT_EQ(n->getScale(), 0);
    // The two ingredient sets are hidden in different ways: the first by scale 0, the second by
    // visibility while keeping its scale of 0.3.
    for (int k = 0; k < KitchenRoom::kIngredients; ++k) {
        EXPECT_EQ(room->ingredientsA[k]->getScale(), 0);
        EXPECT_FALSE(room->ingredientsB[k]->isVisible());
        EXPECT_FLOAT_EQ(room->ingredientsB[k]->getScale(), 0.3f);
    }
    // Utensils hang from their top, half their height above the base line.
    EXPECT_NEAR(room->utensils[0]->getBoundingBox().getMidY(), 515.698f, 1e-3);
    const float trashY[] = {43, 41, 71};
    for (int k = 0; k < KitchenRoom::kTrash; ++k) {
        const float x = room->trash[k]->getPositionX();
        // The x is drawn from the multiples of 90 between 90 and 900. These are exact in a float,
        // so the remainder can be compared with 0 directly.
        EXPECT_EQ(std::fmod(x, 90.0f), 0) << x;
        EXPECT_GE(x, 90);
        EXPECT_LE(x, 900);
        EXPECT_EQ(room->trash[k]->getPositionY(), trashY[k]);
    }
    // The lit kitchen's idle list, "still1" to "still5" nine times with the phone and fart names.
    EXPECT_EQ(cat().idleList.size(), 52u);
}

TEST_F(Kitchen, TheStoredDarknessAppliesAtTheBuildAndTheSwitchWritesItWithoutAFlush) {
    UserDefault::getInstance().setBoolForKey("IsKitchen", true);
    // The dark setting is flushed so that it outlives the restart at the end of the test.
    UserDefault::getInstance().flush();
    enter();
    // Tag 20 stands for the dark room and 10 for the lit one.
    EXPECT_EQ(room->lightSwitch->getTag(), 20);
    EXPECT_TRUE(room->darkOverlay->isVisible());
    EXPECT_EQ(cat().idleList.size(), 14u);  // the dark list

    const size_t before = effectsPlayed().size();
    tapRoom(room->lightSwitch->getPosition());
    EXPECT_EQ(room->lastRoute(), "lightSwitch");
    EXPECT_EQ(room->lightSwitch->getTag(), 10);
    EXPECT_FALSE(room->darkOverlay->isVisible());
    // The new value can be read at once in memory, although it has not been written to the store.
    EXPECT_FALSE(UserDefault::getInstance().getBoolForKey("IsKitchen"));
    // The cat greets the light, and its list is the lit room's at once.
    EXPECT_TRUE(anyReactionSince(before));
    EXPECT_EQ(cat().idleList.size(), 52u);

    restartProcess();
    // The restart brings back the last flushed value, true. Reading false here would mean that the
    // switch had flushed its change.
    EXPECT_TRUE(UserDefault::getInstance().getBoolForKey("IsKitchen"));
}

// The build knows three bands of needs: a low one sets its hint, middling ones keep the hint that
// was there, and high ones clear it unless it is 5.
TEST_F(Kitchen, NeedHintAtTheBuild) {
    struct Case {
        const char* name;
        int needs[4];
        int before;
        int after;
    };
    // Order beats depth: 14 in the first need wins over 10 in the second. In the next row the
    // first need at 20 no longer presses, so hint 4 is chosen, and it goes ahead of the other need
    // at 10.
    const Case cases[] = {
        {"health first", {14, 10, 50, 50}, 0, 1},
        {"sleep before happiness", {20, 20, 10, 10}, 0, 4},
        {"none pressing keeps the hint", {50, 50, 50, 50}, 3, 3},
        {"all calm clears it", {90, 90, 90, 90}, 3, 0},
        {"the hospital stays", {90, 90, 90, 90}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNeeds(c.needs[0], c.needs[1], c.needs[2], c.needs[3]);
        popUpNumber = c.before;
        // Creating the room is enough, since the hint is chosen in the build; no scene has to run.
        KitchenRoom* built = KitchenRoom::create();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(popUpNumber, c.after);
    }
}

// ------------------------------------------------------------ routing

class KitchenRouting;
// Both members are functions because the table exists before any room does. They run inside the
// test, prepare first, so the point is worked out from the room as prepare left it.
struct RouteCase {
    const char* name;
    std::function<void(KitchenRouting&)> prepare;
    std::function<Vec2(KitchenRoom*)> point;  // in the room's space
    const char* route;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// The public methods open the fixture's protected parts to the table's lambdas, which are not
// members of the class.
class KitchenRouting : public Kitchen, public ::testing::WithParamInterface<RouteCase> {
public:
    KitchenRoom* kitchen() const { return room; }
    void raiseBakingTable() {
        tapRoom(centre(room->upperDrawerClosed));
        // Waits for the table and its ingredients to come to rest, so that a following touch meets
        // them at their final places.
        settle();
    }
    void openTheFridge() { openFridge(); }
    void ownAFood() {
        // The food is owned before addFruits runs, because the room is already built by then and
        // has to be told to fill its shelf.
        own(3, 2);
        room->addFruits(0);
    }
};

const auto nothing = [](KitchenRouting&) {};
const auto fridgeOpen = [](KitchenRouting& f) { f.openTheFridge(); };
const auto tableRaised = [](KitchenRouting& f) { f.raiseBakingTable(); };

// Takes a pointer to a member array and deduces its length, so one helper serves trash, drawers
// and utensils. The sprite is looked up only when the function is called, when the room exists.
template <size_t N>
std::function<Vec2(KitchenRoom*)> at(Sprite* (KitchenRoom::*array)[N], int k) {
    return [array, k](KitchenRoom* r) { return centre((r->*array)[k]); };
}
// A fixed spot; the room is accepted only to match the type and is not used.
std::function<Vec2(KitchenRoom*)> point(float x, float y) {
    return [x, y](KitchenRoom*) { return Vec2(x, y); };
}

// An empty route means that no step took the touch. The ingredient's shelf place answers
// "ingredient" even with the drawer shut, so the drawer itself is touched at another point.
const RouteCase kRouteCases[] = {
    {"Trash", [](KitchenRouting& f) { f.kitchen()->trash[0]->setPosition(800, 43); }, at(&KitchenRoom::trash, 0),
     "trash"},
    {"TrashUnderTheRaisedFoodTable",
     [](KitchenRouting& f) {
         // The build scatters the trash, so the piece is first moved to a known place, which the
         // raised food table then covers.
         f.kitchen()->trash[0]->setPosition(300, 43);
         f.openTheFridge();
     },
     point(300, 43), ""},
    {"Cat", nothing, point(500, 200), "cat"},
    {"Drawer1", nothing, at(&KitchenRoom::drawers, 0), "drawer"},
    {"Drawer2", nothing, at(&KitchenRoom::drawers, 1), "drawer"},
    {"Drawer3", nothing, at(&KitchenRoom::drawers, 2), "drawer"},
    {"DoughOnThePlate",
     [](KitchenRouting& f) {
         // The table has to be up before the dough is put on its plate.
         f.raiseBakingTable();
         f.kitchen()->changeTable(2);
     },
     point(548.161f, 134.987f), "dough"},
    {"OvenDoor", nothing, point(258.378f, 307.714f), "ovenDoor"},
    {"LightSwitch", nothing, point(4, 609), "lightSwitch"},
    {"IngredientOnTheShelf", tableRaised, point(517.224f, 639.369f), "ingredient"},
    {"ShelfPlaceGuardedWhileTheDrawerIsShut", nothing, point(517.224f, 639.369f), "ingredient"},
    {"UpperDrawer", nothing, point(605.17f, 655.874f), "upperDrawer"},
    {"ShopButtonOverTheFridge", fridgeOpen, point(899, 614), "shopButtonFridge"},
    {"ShopButtonOnAnEmptyTable", fridgeOpen, point(512, 153), "shopButtonTable"},
    {"FoodOnTheShelf",
     [](KitchenRouting& f) {
         f.ownAFood();
         f.openTheFridge();
     },
     [](KitchenRoom* r) {
         Sprite* food = r->foods[1];
         const Size s = food->getContentSize();
         // Going through world space gives the food's middle in the room's space whatever its
         // parent is; its own position would be in the parent's space.
         return r->convertToNodeSpace(food->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
     },
     "shelf"},
    {"Fridge", nothing, point(894.196f, 413.491f), "fridge"},
    {"Pan", nothing, point(313.542f, 463.393f), "pan"},
    {"Teapot", nothing, point(211.67f, 484.043f), "teapot"},
    {"Utensil1", nothing, at(&KitchenRoom::utensils, 0), "utensil"},
    {"Utensil3", nothing, at(&KitchenRoom::utensils, 2), "utensil"},
    {"Utensil5", nothing, at(&KitchenRoom::utensils, 4), "utensil"},
    {"BareWall", nothing, point(720, 250), ""},
};

TEST_P(KitchenRouting, TheFirstStepWhoseObjectLiesUnderTheFingerTakesTheTouch) {
    const RouteCase& c = GetParam();
    enter();
    c.prepare(*this);
    tapRoom(c.point(room));
    // The preparing taps leave routes of their own, but only the latest touch counts here.
    EXPECT_EQ(room->lastRoute(), c.route);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, KitchenRouting, ::testing::ValuesIn(kRouteCases),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST_F(Kitchen, APopupOnTheRoomOrItsPanelTakesEveryTouchAndDoesNothing) {
    for (const char* owner : {"room", "panel"}) {
        SCOPED_TRACE(owner);
        // Each pass builds a new room, so the parent has to be looked up after this call and not
        // before the loop.
        enter();
        Node* parent = std::string(owner) == "room" ? static_cast<Node*>(room) : room->statusPanel;
        Layer* popup = Layer::create();
        // The first 5000 is the draw order and the second the tag.
        parent->addChild(popup, 5000, 5000);
        tapRoom(centre(room->drawers[0]));
        EXPECT_EQ(room->lastRoute(), "guard");
        // The drawer still has its shut tag, 10, so the guard kept the touch from it.
        EXPECT_EQ(room->drawers[0]->getTag(), 10);
        // Its ends are ignored too: a held piece is not let go.
        popup->removeFromParent();
        room->trash[0]->setPosition(800, 43);
        touchDown(world(Vec2(800, 43)).x, world(Vec2(800, 43)).y);
        step(1);
        // The popup arrives between the touch and its end, so the piece has been picked up when
        // the guard begins to take touches.
        parent->addChild(Layer::create(), 5000, 5000);
        touchUp(world(Vec2(800, 43)).x, world(Vec2(800, 43)).y);
        step(1);
        // Trash is tagged 10 while held and 0 once let go; it stays 10 because the end of the
        // touch never reached it.
        EXPECT_EQ(room->trash[0]->getTag(), 10);
    }
}

TEST_F(Kitchen, TheBubbleTripLetsTheObjectUnderItAnswerToo) {
    popUpNumber = 1;
    enter();
    // The bubble's tap replaces the scene, and without this extra reference the room could be gone
    // before its drawer is checked. The release at the end of the test balances it.
    room->retain();  // the scene goes under the test
    Sprite* bubble = cat().hintBubble;
    bubble->setPosition(centre(room->drawers[0]) - Vec2(20, 20));
    // The build leaves the bubble at scale 0, where nothing can hit it, so it has to be shown by
    // hand.
    bubble->setScale(1);
    tapRoom(centre(room->drawers[0]));
    EXPECT_EQ(room->lastRoute(), "drawer");
    EXPECT_EQ(room->drawers[0]->getTag(), 20);
    // One frame lets the change of scene take effect; the bathroom is looked for only after it.
    step(1);
    EXPECT_NE(testing_support::findFirst<BathRoom>(), nullptr);
    room->release();
}

// ------------------------------------------------------------ the cat asleep in the bedroom

TEST_F(Kitchen, ASleepingCatIsNeitherSetAsideNorGivenBackNorHeard) {
    setSleeping(true);
    // Counted before enter, so a sound made during the build would fail the checks too.
    const size_t start = effectsPlayed().size();
    enter();
    // Run after every action below, so the trace names the first one that disturbed the cat.
    // Sounds are counted from the start each time, not from the previous check.
    auto asBuilt = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(catNode()->getScale(), 0);
        EXPECT_EQ(catNode()->getTag(), 0);
        EXPECT_EQ(catNode()->getPosition(), Vec2(500, 48));
        EXPECT_FALSE(anyReactionSince(start));
    };
    asBuilt("build");

    openFridge();
    EXPECT_TRUE(room->isTableUp);
    asBuilt("fridge opened");
    // The same helper toggles the fridge, so this second call closes it.
    openFridge();
    asBuilt("fridge closed");
    tapRoom(centre(room->upperDrawerClosed));
    settle();
    asBuilt("baking table raised");
    // The closed drawer's picture is hidden now, but its box stays in place, so the same point
    // lowers the table.
    tapRoom(centre(room->upperDrawerClosed));
    settle();
    asBuilt("baking table lowered");
    room->changeTable(1);
    asBuilt("baking corner left");
    // Two taps put the light back as it was, and both of the cat's chances to greet it must pass
    // in silence.
    tapRoom(room->lightSwitch->getPosition());
    tapRoom(room->lightSwitch->getPosition());
    tapRoom(centre(room->pan));
    asBuilt("light and pan");

    // Untagged, it takes no floor tap: no walk starts unseen.
    tapRoom(Vec2(300, 60));
    // Half a second is enough for a walk to show itself, had one begun.
    step(30);
    EXPECT_FALSE(cat().isWalking);
    EXPECT_EQ(catNode()->getPositionX(), 500);
}

TEST_F(Kitchen, AnAwakeCatWaitsAsideWhileATableIsUpAndComesBack) {
    enter();
    // The cat is moved and turned round first; at its starting place and facing, the reset to 500
    // and scale 1 would prove nothing.
    catNode()->setPosition(300, 48);
    catNode()->setScaleX(-1);
    const size_t before = effectsPlayed().size();
    openFridge();
    EXPECT_EQ(catNode()->getTag(), 0);
    EXPECT_EQ(catNode()->getPosition(), Vec2(500, 48));
    EXPECT_EQ(catNode()->getScaleX(), 1);
    EXPECT_TRUE(anyReactionSince(before));
    // While set aside the cat has a single idle, in place of the 52 entries of the lit room.
    EXPECT_EQ(cat().idleList, std::vector<std::string>{"still1"});
    openFridge();
    EXPECT_EQ(catNode()->getTag(), 1);

    tapRoom(centre(room->upperDrawerClosed));
    settle();
    EXPECT_EQ(catNode()->getTag(), 0);
    // Leaving the corner early is another way back: the cat takes touches again without a second
    // tap on the drawer.
    room->changeTable(1);
    EXPECT_EQ(catNode()->getTag(), 1);
    // The corner's early leave keeps the table-up flag: the food hint's list stays the shelf one.
    EXPECT_TRUE(room->isTableUp);
}

}  // namespace
