// The kitchen's toys: trash the cat eats and spits out, or that goes into the
// bin or falls; drawers; the pan, the teapot and the utensils with their locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitchenFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/nodes/Sprite.h"

using namespace eng;
using kitchen_testing::KitchenFixture;

namespace {

Vec2 centre(const Node* node) {
    const Rect box = node->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

bool has(const std::vector<std::string>& played, const std::string& file) {
    return std::find(played.begin(), played.end(), file) != played.end();
}
bool anyStartingWith(const std::vector<std::string>& played, const std::string& head) {
    return std::any_of(played.begin(), played.end(), [&](const std::string& p) { return p.rfind(head, 0) == 0; });
}

class KitchenObjects : public KitchenFixture {
protected:
    void SetUp() override {
        KitchenFixture::SetUp();
        lengths["food_eat_bad"] = 1.5f;  // chewed for 1.1 s
    }
    // Picks trash piece 1 at x 800 and lets it go at p (room space).
    void throwTrash(const Vec2& p) {
        room->trash[0]->setPosition(800, 43);
        dragRoom(Vec2(800, 43), p);
    }
};

enum class Fate { Spat, Refused, Binned, Fell };

struct TrashCase {
    const char* name;
    float catFacing;
    int hint;
    bool treated;
    bool asleep;
    Vec2 drop;     // where the finger lets go
    Fate fate;
    Vec2 landing;  // where the piece ends
};
void PrintTo(const TrashCase& c, std::ostream* os) { *os << c.name; }

// The cat stands at (500, 48): its mouth for trash is 490..510 x 178..228.
// A spat piece lands m = 120 ahead of where it was let go, on the side the cat faces.
const TrashCase kTrashCases[] = {
    {"EatenAndSpatOutAheadToTheRight", 1, 0, false, false, {500, 200}, Fate::Spat, {620, 48}},
    {"EatenAndSpatOutAheadToTheLeft", -1, 0, false, false, {500, 200}, Fate::Spat, {380, 48}},
    {"ACuredCatWithTheHospitalHintWantsNone", 1, 5, true, false, {500, 200}, Fate::Refused, {500, 48}},
    {"ASleepingCatsMouthIsJustTheFloor", 1, 0, false, true, {500, 200}, Fate::Fell, {500, 48}},
    {"IntoTheBin", 1, 0, false, false, {640, 300}, Fate::Binned, {637, 263}},
    {"OntoTheFloor", 1, 0, false, false, {300, 300}, Fate::Fell, {300, 48}},
};

class KitchenTrash : public KitchenObjects, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(KitchenTrash, ALetGoPieceMeetsItsFate) {
    const TrashCase& c = GetParam();
    popUpNumber = c.hint;
    IsTreatMentDone = c.treated;
    setSleeping(c.asleep);
    enter();
    catNode()->setScaleX(c.catFacing);
    Sprite* piece = room->trash[0];
    const size_t before = effectsPlayed().size();
    RandomSource::getInstance().queueInt(2, 120);  // the crunch, then how far it flies
    throwTrash(c.drop);
    EXPECT_EQ(piece->getTag(), 0);
    const auto played = [&] { return effectsSince(before); };
    EXPECT_EQ(has(played(), "food_eat_bad2.mp3"), c.fate == Fate::Spat);
    EXPECT_EQ(has(played(), "angry2.mp3"), c.fate == Fate::Refused);
    EXPECT_EQ(has(played(), "trash_1.mp3"), c.fate == Fate::Binned);
    switch (c.fate) {
        case Fate::Spat:
            EXPECT_EQ(current(), "food_eat_bad");
            step(68);  // past the chew: placed beside the mouth, growing back
            EXPECT_EQ(piece->getPosition(), Vec2(500 + 30 * c.catFacing, 228));
            break;
        case Fate::Binned:
            step(40);
            EXPECT_EQ(piece->getLocalZOrder(), 2);
            EXPECT_EQ(current(), "dustbin_ani");
            break;
        default: break;
    }
    step(120);
    EXPECT_NEAR(piece->getPositionX(), c.landing.x, 1e-3);
    EXPECT_NEAR(piece->getPositionY(), c.landing.y, 1e-3);
    EXPECT_EQ(piece->getScale(), c.fate == Fate::Binned ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, KitchenTrash, ::testing::ValuesIn(kTrashCases),
                         [](const ::testing::TestParamInfo<TrashCase>& info) { return info.param.name; });

TEST_F(KitchenObjects, DrawersToggleOnEveryTap) {
    enter();
    Sprite* drawer = room->drawers[2];
    const Vec2 at = drawer->getPosition();
    tapRoom(at);
    EXPECT_EQ(drawer->getTag(), 20);
    EXPECT_EQ(drawer->getFileName(), "kit_drawer_3_open.png");
    tapRoom(at);
    EXPECT_EQ(drawer->getTag(), 10);
    EXPECT_EQ(drawer->getFileName(), "kit_drawer_3_close.png");
    EXPECT_EQ(timesPlayed("kitchen_cupboard_open.mp3"), 1);
    EXPECT_EQ(timesPlayed("kitchen_cupboard_shut.mp3"), 1);
}

TEST_F(KitchenObjects, PanTeapotAndUtensilsReactOnceUntilTheirMoveEnds) {
    struct Toy {
        const char* route;
        Sprite* KitchenRoom::*member;
        const char* sound;
        int lockFrames;  // the move or wait that keeps the next tap out
    };
    const Toy toys[] = {
        {"pan", &KitchenRoom::pan, "cook_pan.mp3", 30},
        {"teapot", &KitchenRoom::teapot, "kettle.mp3", 60},
    };
    enter();
    for (const Toy& t : toys) {
        SCOPED_TRACE(t.route);
        Sprite* toy = room->*t.member;
        const Vec2 at = toy->getPosition();
        const size_t before = effectsPlayed().size();
        tapRoom(at);
        EXPECT_EQ(room->lastRoute(), t.route);
        const auto played = effectsSince(before);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played[0], t.sound);
        // The free cat turns to look.
        EXPECT_TRUE(anyStartingWith(played, "exited"));
        tapRoom(at);
        EXPECT_EQ(room->lastRoute(), "");
        step(t.lockFrames);
        tapRoom(at);
        EXPECT_EQ(room->lastRoute(), t.route);
        step(t.lockFrames + 10);
    }

    // One utensil starts all five, each a tenth later; its swing lasts 2.7 s.
    tapRoom(centre(room->utensils[2]));
    EXPECT_EQ(room->lastRoute(), "utensil");
    for (Sprite* u : room->utensils) EXPECT_GT(u->getNumberOfRunningActions(), 0u);
    step(190);  // the last starts 0.4 s late
    for (Sprite* u : room->utensils) {
        EXPECT_EQ(u->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(u->getRotation(), 0);
    }
    // With a table up the cat is set aside and does not react.
    openFridge();
    const size_t before = effectsPlayed().size();
    tapRoom(room->pan->getPosition());
    EXPECT_TRUE(has(effectsSince(before), "cook_pan.mp3"));
    EXPECT_FALSE(anyStartingWith(effectsSince(before), "exited"));
}

}  // namespace
