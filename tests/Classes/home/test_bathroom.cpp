// The bathroom: its build, where each touch goes (and that a popup stops it),
// the toilet, the tub and the shower, the towel and the sponge, the flush, the
// light, and the cat asleep in the bedroom, which stays hidden and silent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BathRoomFixture.h"
#include "CaseName.h"
#include "engine/core/Layer.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Sprite.h"

#include "core/SettingPanal.h"
#include "home/HandWash.h"
#include "home/KitchenRoom.h"
#include "hospital/HospitalRecepScreen.h"
#include "shop/MainShopScreen.h"

using namespace eng;
using namespace bath_testing;
using testing_support::findFirst;

namespace {

// Puts the potion table up as its cabinet leaves it, without the slide.
void tableUp(BathRoom& r) {
    // Sets the end state by hand, so a case can touch the table at once. It must run after the
    // room is built, because shelfCount decides whether the table's own shop button shows: only an
    // empty shelf has it. Tag 0 on the cat is its state while the table is up; 1 is the state in
    // which it stands free.
    r.potionCabinet->setTag(BathRoom::kOnTag);
    r.potionTable->setPosition(512, 78.5f);
    r.shopButtonCabinet->setScale(1);
    if (r.shelfCount == 0) r.shopButtonTable->setScale(1);
    r.cat->setTag(0);
}

// Changes one need and leaves the other three, so it has to come after setNeeds, which writes all
// four.
void storeNeed(int n, int v) { UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v); }

// Whether the sprite shows that picture now.
bool shows(Sprite* s, const std::string& file) {
    // Compares texture pointers, which relies on the cache giving the same texture for the same
    // file name.
    return s->getTexture() == Director::getInstance()->getTextureCache()->addImage(file);
}

// The sheet has no member in the room, so it is looked for by its picture among the room's direct
// children.
bool hasSheetOfPaper(BathRoom& r) {
    for (Node* n : r.getChildrenRef())
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getFileName() == "bth_partical_toilet_paper.png") return true;
    return false;
}

using BathRoomTest = BathRoomFixture;

TEST_F(BathRoomTest, BuildsTheRoomWithItsCatPanelAndClosedTable) {
    enter();
    EXPECT_EQ(WhichLavel, 1);
    EXPECT_EQ(lastJson, "cat_slot_bathroom.json");
    EXPECT_EQ(room->statusPanel->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(room->getScaleY(), 1.0f);
    EXPECT_EQ(room->cat->getPosition(), Vec2(500, 48));
    EXPECT_EQ(room->cat->getLocalZOrder(), 50);
    EXPECT_EQ(room->cat->getTag(), 1);
    // The switch stands 88 to the left of its layout x, at 80.402.
    EXPECT_EQ(room->lightSwitch->getPositionX(), 168.402f - 88);
    EXPECT_EQ(room->lightSwitch->getTag(), 10);
    EXPECT_EQ(room->flushLever->getAnchorPoint(), Vec2(1, 0.5f));
    // 400 below the height at which tableUp puts it, so the closed table is wholly out of view.
    EXPECT_EQ(room->potionTable->getPosition(), Vec2(512, -321.5f));
    EXPECT_FLOAT_EQ(room->shopButtonCabinet->getScale(), 0);
    EXPECT_FLOAT_EQ(room->shopButtonTable->getScale(), 0);
    EXPECT_FALSE(room->showerParticles->isVisible());
    // The drops are the cat's children: they travel with it, and their positions are in its space,
    // not the room's.
    for (Sprite* d : room->drops) {
        EXPECT_EQ(d->getParent(), room->cat);
        EXPECT_FALSE(d->isVisible());
    }
    for (Sprite* f : room->flies) EXPECT_FALSE(f->isVisible());
    EXPECT_FLOAT_EQ(room->catActor->hintBubble->getScale(), 0);
    // The lit room's reaction at the build, and the idle chain under way.
    EXPECT_EQ(reactionSoundsPlayed(), 2);
    EXPECT_EQ(room->catActor->idleList.size(), 62u);
    EXPECT_TRUE(room->isScheduled(CatActor::kIdleKey));
    EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
}

TEST_F(BathRoomTest, TheLightIsKeptOffAcrossVisitsAndItsKeyIsWrittenWithoutAFlush) {
    // Set before enter(), since the room takes its light from the key while it is built. True
    // means dark.
    UserDefault::getInstance().setBoolForKey("IslightBath", true);
    enter();
    EXPECT_TRUE(room->darkOverlay->isVisible());
    EXPECT_TRUE(shows(room->lightSwitch, "bth_switch_off.png"));
    EXPECT_EQ(room->lightSwitch->getTag(), 20);
    EXPECT_EQ(room->catActor->idleList.size(), 12u) << "the dark list";
    EXPECT_EQ(reactionSoundsPlayed(), 0) << "no reaction in the dark";

    tapOn(room->lightSwitch);
    auto& store = UserDefault::getInstance();
    EXPECT_FALSE(store.getBoolForKey("IslightBath"));
    // Pending means the value can be read back but has not been flushed. The switch leaves the
    // write to storage for later.
    EXPECT_TRUE(store.hasPending("IslightBath"));
    EXPECT_FALSE(room->darkOverlay->isVisible());
    EXPECT_EQ(room->lightSwitch->getTag(), 10);
    EXPECT_EQ(timesPlayed("light_1_on.mp3"), 1);
    EXPECT_EQ(reactionSoundsPlayed(), 2);
    EXPECT_EQ(room->catActor->idleList.size(), 62u);

    // The second tap proves that the switch goes both ways: the key is true again and the dark
    // list of 12 is back in place of the lit one of 62.
    tapOn(room->lightSwitch);
    EXPECT_TRUE(store.getBoolForKey("IslightBath"));
    EXPECT_EQ(timesPlayed("light_1_off.mp3"), 1);
    EXPECT_EQ(room->catActor->idleList.size(), 12u);
}

// --- where a touch goes ---

struct DispatchCase {
    const char* name;
    // Runs before enter(), for globals and stored keys that the room reads while it is built.
    std::function<void()> before;          // game state before the room is built
    std::function<void(BathRoom&)> after;  // room state before the touch
    // A function, not a point, because the place of most objects is known only once the room
    // exists.
    std::function<Vec2(BathRoom&)> point;  // in the room
    // For things that are picked up: their mark, such as tag 10 on the sponge, is looked for while
    // they are held, before letting go can change it.
    bool downOnly;                         // judged while the finger is still down
    // Must be false before the touch, because the passes with a popup expect it to stay false.
    std::function<bool(BathRoom&)> reacted;
};

class Dispatch : public BathRoomFixture, public ::testing::WithParamInterface<DispatchCase> {};

// Takes a pointer to a member so that the table of cases can name an object before there is a
// room. The world centre is turned back into a room point, since downRoom and upRoom expect one.
auto centre(Sprite* BathRoom::*member) {
    return [member](BathRoom& r) { return r.convertToNodeSpace(testing_support::worldCentre(r.*member)); };
}
// For touches that are aimed at a place and not at a sprite's centre: the cat's body, the floor,
// the sink.
auto at(float x, float y) {
    return [x, y](BathRoom&) { return Vec2(x, y); };
}
void nothing() {}
void asBuilt(BathRoom&) {}

// Runs each case three times on a new room: without a popup the object must react, and with one on
// the room or on the panel it must not. The pass without a popup also proves that the point really
// hits, without which the other two would mean nothing.
TEST_P(Dispatch, EachObjectTakesItsTouchUnlessAPopupIsOpen) {
    const DispatchCase& c = GetParam();
    enum class Popup { None, OnRoom, OnPanel };
    for (Popup popup : {Popup::None, Popup::OnRoom, Popup::OnPanel}) {
        SCOPED_TRACE(popup == Popup::None ? "no popup" : popup == Popup::OnRoom ? "popup on the room" : "on the panel");
        // SetUp runs once for the three passes, so what the last touch changed has to be undone
        // here.
        testing_support::resetGameState();
        testing_support::setWideScreen();
        setNeeds(50, 50, 50, 50);
        UserDefault::getInstance().setBoolForKey("IslightBath", false);
        // Comes after the reset and the common needs, which would otherwise overwrite what the
        // case sets.
        c.before();
        enter();
        c.after(*room);
        if (popup != Popup::None) {
            // A plain layer is enough: what closes the room to touches is the tag 5000, the one
            // the reception carries too.
            Layer* layer = Layer::create();
            layer->setTag(5000);
            (popup == Popup::OnRoom ? static_cast<Node*>(room) : room->statusPanel)->addChild(layer, 5000);
        }
        const Vec2 p = c.point(*room);
        downRoom(p);
        // A tap is judged after the finger has lifted. For a held object the lift waits until
        // after the check, so that no finger is left down for the next pass.
        if (!c.downOnly) upRoom(p);
        EXPECT_EQ(c.reacted(*room), popup == Popup::None);
        if (c.downOnly) upRoom(p);
    }
}

// The cistern, lever and knob share one check, since each of them sets the lever moving. The
// bottle is owned before the build so that it is on the shelf; as the only kind owned it stands in
// slot 1, though its kind is 3.
INSTANTIATE_TEST_SUITE_P(
    BathRoom, Dispatch,
    ::testing::Values(
        DispatchCase{"hint bubble",
                     [] { storeNeed(1, 10); },
                     [](BathRoom& r) {
                         // The bubble is built at scale 0, so it is placed and sized by hand. The
                         // touch at (300, 200) falls inside it, and a scale of 0 afterwards shows
                         // that the bubble took it.
                         r.catActor->hintBubble->setPosition(250, 150);
                         r.catActor->hintBubble->setScale(1);
                     },
                     at(300, 200), false, [](BathRoom& r) { return r.catActor->hintBubble->getScale() == 0; }},
        DispatchCase{"sponge", nothing, asBuilt, centre(&BathRoom::sponge), true,
                     [](BathRoom& r) { return r.sponge->getTag() == 10; }},
        DispatchCase{"towel on its hanger", nothing, asBuilt, centre(&BathRoom::towelHanger), true,
                     [](BathRoom& r) { return r.towel->getTag() == 10; }},
        DispatchCase{"cat", nothing, asBuilt, at(500, 200), true, [](BathRoom& r) { return r.cat->getTag() == 10; }},
        DispatchCase{"floor", nothing, asBuilt, at(300, 80), false,
                     [](BathRoom& r) { return r.catActor->walkTargetX == 300; }},
        DispatchCase{"shop button at the cabinet", nothing, tableUp, centre(&BathRoom::shopButtonCabinet), false,
                     [](BathRoom& r) { return findFirst<MainShopScreen>(&r) != nullptr; }},
        DispatchCase{"shop button on the empty table", nothing, tableUp, centre(&BathRoom::shopButtonTable), false,
                     [](BathRoom& r) { return findFirst<MainShopScreen>(&r) != nullptr; }},
        DispatchCase{"bottle", [] { bottleCounter[3] = 2; }, tableUp,
                     [](BathRoom& r) { return r.convertToNodeSpace(testing_support::worldCentre(r.bottles[1])); },
                     true, [](BathRoom& r) { return r.selectedSlot == 1; }},
        DispatchCase{"light switch", nothing, asBuilt, centre(&BathRoom::lightSwitch), false,
                     [](BathRoom& r) { return r.darkOverlay->isVisible(); }},
        DispatchCase{"mirror", nothing, asBuilt, centre(&BathRoom::mirrorGlass), false,
                     [](BathRoom& r) { return r.mirrorPhoto.photo() != nullptr; }},
        DispatchCase{"paper roll", nothing, asBuilt, centre(&BathRoom::paperRoll), false, hasSheetOfPaper},
        DispatchCase{"shower", nothing, asBuilt, centre(&BathRoom::shower), false,
                     [](BathRoom& r) { return r.isShowerOn; }},
        DispatchCase{"sink", nothing, asBuilt, at(400, 360), false,
                     [](BathRoom&) { return findFirst<HandWash>() != nullptr; }},
        DispatchCase{"freshener", nothing, asBuilt, centre(&BathRoom::freshener), false,
                     [](BathRoom& r) { return r.freshener->getNumberOfRunningActions() > 0; }},
        DispatchCase{"cabinet", nothing, asBuilt, centre(&BathRoom::potionCabinet), false,
                     [](BathRoom& r) { return r.potionCabinet->getTag() == 20; }},
        DispatchCase{"tub", nothing, asBuilt, centre(&BathRoom::tubBack), false,
                     [](BathRoom& r) { return r.isInTub; }},
        DispatchCase{"toilet seat", nothing, asBuilt, centre(&BathRoom::toiletSeat), false,
                     [](BathRoom& r) { return r.toiletSeat->getTag() == 20; }},
        DispatchCase{"cistern", nothing, asBuilt, centre(&BathRoom::cistern), false,
                     [](BathRoom& r) { return r.flushLever->getNumberOfRunningActions() > 0; }},
        DispatchCase{"flush lever", nothing, asBuilt, centre(&BathRoom::flushLever), false,
                     [](BathRoom& r) { return r.flushLever->getNumberOfRunningActions() > 0; }},
        DispatchCase{"flush knob", nothing, asBuilt, centre(&BathRoom::flushKnob), false,
                     [](BathRoom& r) { return r.flushLever->getNumberOfRunningActions() > 0; }}),
    testing_support::CaseName());

TEST_F(BathRoomTest, ABubbleTripLeavesTheSceneAndTheSameTouchStillReachesTheRoom) {
    setNeeds(50, 10, 50, 50);
    enter();
    ASSERT_EQ(popUpNumber, 2);
    const Vec2 sw = centreOf(room->lightSwitch);
    // The bubble's origin is 10 below and to the left of the switch's centre, so one touch lies on
    // both.
    room->catActor->hintBubble->setPosition(sw - Vec2(10, 10));
    room->catActor->hintBubble->setScale(1);
    tapRoom(sw);
    EXPECT_EQ(timesPlayed("btn.mp3"), 1);
    // The switch is judged by its stored key: the trip replaces the scene, so nothing is read
    // through `room` after the tap.
    EXPECT_TRUE(UserDefault::getInstance().getBoolForKey("IslightBath")) << "the switch under the bubble";
    EXPECT_NE(findFirst<KitchenRoom>(), nullptr);
    EXPECT_EQ(findFirst<BathRoom>(), nullptr);
}

TEST_F(BathRoomTest, TheHospitalBubbleOpensTheReceptionWhoseHomeLeavesTheAilmentOnTheCat) {
    // Both globals are set before the room is built: 5 makes the bubble lead to the hospital, and
    // 2 is the ailment whose slot is checked at the end.
    popUpNumber = 5;
    whichInjary = 2;
    enter();
    room->catActor->hintBubble->setPosition(250, 150);
    room->catActor->hintBubble->setScale(1);
    tapRoom(Vec2(300, 200));
    auto* reception = dynamic_cast<HospitalRecepScreen*>(room->getChildByTag(5000));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(reception->getLocalZOrder(), 5000);
    EXPECT_TRUE(PlayExpressionSound);
    // The room is deaf while the reception is open.
    tapOn(room->shower);
    EXPECT_FALSE(room->isShowerOn);

    // Put out first, so that the alpha of 1 below shows that going home puts the ailment back on
    // the cat.
    room->catActor->SetAilmentSlots(2, false);
    // Called directly, as the button would, with no sender.
    reception->buttonAction(nullptr);
    step(100);  // the reception goes after the cat's "bye_bye"
    EXPECT_EQ(room->cat->findSlot("other/tail_tail_hurt")->getColor().a, 1);
    EXPECT_EQ(room->getChildByTag(5000), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(popUpNumber, 5) << "not cured";
}

// --- the toilet ---

TEST_F(BathRoomTest, TheCatDroppedOnTheOpenSeatSitsAndGetsFortyHealthEvenWhenTheTableCutsItShort) {
    // Both passes must pay the same 40 health at the same frame, whether or not the table
    // interrupts the sit.
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "table opened during the sit" : "full sit");
        testing_support::resetGameState();
        testing_support::setWideScreen();
        // Both needs are under 15 and the earlier one wins, so the hint is 1 first. When health
        // has gone from 10 to 50, food at 12 is next and the hint turns to 2.
        setNeeds(10, 12, 50, 50);
        enter();
        ASSERT_EQ(popUpNumber, 1);
        tapOn(room->toiletSeat);
        ASSERT_EQ(room->toiletSeat->getTag(), 20);
        EXPECT_EQ(popUpNumber, 1) << "the first tap only opens the seat";

        downRoom(Vec2(500, 200));
        moveRoom(Vec2(220, 300));
        EXPECT_EQ(current(), "toilet_cat_pick1");
        // Queued before the finger lifts, since the drop draws the way to sit. A draw of 2 becomes
        // way 3, which fixes the clip and its 2 s.
        RandomSource::getInstance().queueArc4(2);  // way 3: "toilet_sit3", 2 s
        upRoom(Vec2(220, 300));
        EXPECT_TRUE(logged("random=3"));
        EXPECT_EQ(room->cat->getTag(), 1);
        EXPECT_GT(room->cat->getNumberOfRunningActions(), 0u);
        step(31);
        EXPECT_EQ(room->cat->getPosition(), Vec2(157, 286));
        EXPECT_EQ(current(), "toilet_sit3");
        if (cutShort) {
            tapOn(room->potionCabinet);
            // Opening the table ends all the cat's actions, yet the health still arrives below, so
            // the payment must not be made to depend on an action of the cat.
            EXPECT_EQ(room->cat->getNumberOfRunningActions(), 0u);
        } else {
            // Keeps the count level with the other pass, whose tap is counted as two frames.
            step(2);
        }

        // 2 s of sitting + 1.9 s from the drop: 234 frames.
        step(234 - 31 - 2 - 2);
        // 31 + 2 + 199 = 232 frames so far, two short of 3.9 s at 60 a second, so nothing has been
        // paid yet. The next two reach 234 and bring the 40.
        EXPECT_EQ(need(1), 10);
        step(2);
        EXPECT_EQ(need(1), 50);
        for (Sprite* f : room->flies) EXPECT_TRUE(f->isVisible());
        for (Sprite* s : room->smells) EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(popUpNumber, 2) << "food is the next need below 15";
        EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
    }
}

TEST_F(BathRoomTest, TheOpenSeatClosesUnlessTheCatNeedsItAndTheFlushIsDeafWhileItMoves) {
    enter();
    tapOn(room->toiletSeat);
    // At health 50 the cat has no use for the seat, so the second tap closes it again; the first
    // one opened it.
    tapOn(room->toiletSeat);
    EXPECT_EQ(room->toiletSeat->getTag(), 10);
    EXPECT_TRUE(shows(room->toiletSeat, "bth_toilet_sit_close.png"));
    EXPECT_EQ(timesPlayed("toilet_open_close.mp3"), 2);

    // Shown by hand, so the flush has something to clear without a whole sit.
    for (Sprite* s : room->smells) s->setVisible(true);
    tapOn(room->cistern);
    // The smells outlast the start of the flush: they are still there after 28 frames and go
    // during the frames of the next tap.
    step(28);
    EXPECT_TRUE(room->smells[0]->isVisible());
    tapOn(room->flushKnob);  // the lever is still moving
    EXPECT_EQ(timesPlayed("toilet_flush.mp3"), 1);
    EXPECT_FALSE(room->smells[0]->isVisible());
    // The lever has to be back at 0 before another flush is accepted, which the second sound then
    // proves.
    step(30);
    EXPECT_FLOAT_EQ(room->flushLever->getRotation(), 0);
    tapOn(room->flushLever);
    EXPECT_EQ(timesPlayed("toilet_flush.mp3"), 2);
}

// --- the tub, the shower, the towel and the sponge ---

TEST_F(BathRoomTest, EveryShowerOverTheCatInTheTubAddsFifteenAndTheWetCatDrips) {
    enter();
    tapOn(room->tubBack);
    step(1);
    ASSERT_TRUE(room->isInTub);
    EXPECT_EQ(room->cat->getPosition(), Vec2(825, 171));
    EXPECT_EQ(room->cat->getLocalZOrder(), 2);
    // The cat in the tub covers the lower shower; the upper part is free.
    const Vec2 shower(904, 560);
    // From 50 in steps of 15, with the last one held at the top: 95 + 15 would be 110 and becomes
    // 100.
    const int healths[] = {65, 80, 95, 100};
    for (int h : healths) {
        // The first tap of each pass starts the water, which pays the 15 and hides the drops. The
        // second stops it, pays nothing and leaves the cat dripping. Each state has an idle list
        // of one clip, so the cat keeps to the pose that fits.
        tapRoom(shower);
        EXPECT_EQ(need(1), h);
        EXPECT_EQ(room->catActor->idleList, std::vector<std::string>{"bathroom_shower4"});
        EXPECT_FALSE(room->drops[0]->isVisible());
        tapRoom(shower);
        EXPECT_FALSE(room->isShowerOn);
        EXPECT_TRUE(room->drops[0]->isVisible());
        EXPECT_EQ(room->catActor->idleList, std::vector<std::string>{"bathroom_shower1"});
    }
    EXPECT_EQ(timesPlayed("shower_off.mp3"), 4);

    // The towel dries the drops it covers.
    const Vec2 drop = room->convertToNodeSpace(room->cat->convertToWorldSpace(room->drops[3]->getPosition()));
    // The touch lands on the hanger, not on the towel: the towel comes to the finger and the
    // hanger changes to its empty picture.
    downRoom(centreOf(room->towelHanger));
    EXPECT_TRUE(shows(room->towelHanger, "bth_towel_hanger.png"));
    moveRoom(drop);
    EXPECT_FALSE(room->drops[3]->isVisible());
    EXPECT_EQ(timesPlayed("towel_&_hand_rubbing.mp3"), 1);
    EXPECT_EQ(current(), "bathroom_shower_towel9");
    // Still over the drop, but the rub already under way is neither restarted nor doubled.
    moveRoom(drop + Vec2(1, 0));
    EXPECT_EQ(timesPlayed("towel_&_hand_rubbing.mp3"), 1) << "one rub at a time";
    upRoom(drop);
    step(30);
    // A towel not in use is parked far outside the room, and the hanger's picture shows it in its
    // place.
    EXPECT_EQ(room->towel->getPosition(), Vec2(100000, 100000));
    EXPECT_TRUE(shows(room->towelHanger, "bth_towel_hanged.png"));

    // A floor tap takes the cat out, dry.
    tapRoom(Vec2(300, 100));
    EXPECT_FALSE(room->isInTub);
    EXPECT_EQ(room->cat->getPosition(), Vec2(300, 48));
    for (Sprite* d : room->drops) EXPECT_FALSE(d->isVisible());
}

TEST_F(BathRoomTest, ADropInTheTubUndressesTheCatAndAPickOutDressesItAgain) {
    // Set before the build, which dresses the cat from it, so that there is a dress to take off.
    TopNo = 3;
    enter();
    // Looks the slot up at each call, so every check reads the alpha of that moment.
    auto dress = [&] { return room->cat->findSlot("cloth/dress_3")->getColor().a; };
    ASSERT_EQ(dress(), 1);
    downRoom(Vec2(500, 200));
    moveRoom(Vec2(760, 420));
    // The pose while held tells where a drop would lead: "toilet_cat_pick2" over the tub,
    // "toilet_cat_pick1" over the open seat.
    EXPECT_EQ(current(), "toilet_cat_pick2");
    upRoom(Vec2(760, 420));
    EXPECT_TRUE(room->isInTub);
    EXPECT_EQ(room->cat->getPosition(), Vec2(825, 171));
    EXPECT_EQ(room->cat->getLocalZOrder(), 2);
    EXPECT_EQ(dress(), 0);
    EXPECT_EQ(room->catActor->idleList, std::vector<std::string>{"bathroom_shower1"});

    downRoom(Vec2(825, 300));  // out of the tub, onto the floor line under the finger
    EXPECT_FALSE(room->isInTub);
    EXPECT_EQ(room->cat->getTag(), 10);
    // Only x follows the finger here; the cat is put straight on the floor line at 48, although
    // the touch was at 300. Its order of 51 while held is one above its usual 50, and far above
    // the 2 it has in the tub.
    EXPECT_EQ(room->cat->getPositionY(), 48);
    EXPECT_EQ(room->cat->getLocalZOrder(), 51);
    EXPECT_EQ(dress(), 1);
    upRoom(Vec2(825, 300));
}

TEST_F(BathRoomTest, TheTubIsClosedToACatThatNeedsTheToilet) {
    // Health 10 is below 15, which makes the toilet the current need, and that shuts both ways
    // into the tub: the tap and the drop.
    setNeeds(10, 50, 50, 50);
    enter();
    ASSERT_EQ(popUpNumber, 1);
    tapOn(room->tubBack);
    step(1);
    EXPECT_FALSE(room->isInTub);
    // Dragged over the tub it keeps the plain pose and lands on the floor.
    downRoom(Vec2(500, 200));
    moveRoom(Vec2(800, 400));
    // The plain pose here, where a cat free to bathe shows "toilet_cat_pick2", tells that the tub
    // is no target during the drag either.
    EXPECT_EQ(current(), "cat_pick");
    upRoom(Vec2(800, 400));
    EXPECT_FALSE(room->isInTub);
    step(31);
    EXPECT_FLOAT_EQ(room->cat->getPositionY(), 48);
}

TEST_F(BathRoomTest, TheSpongeFoamsOnTheCatButScrubsOnlyInTheTub) {
    enter();
    downRoom(centreOf(room->sponge));
    // 51 keeps the held sponge in front of the cat at 50; back on its place it returns to 9.
    EXPECT_EQ(room->sponge->getLocalZOrder(), 51);
    // Over a cat on the floor the foam follows the sponge, but the bubble sound stays away:
    // scrubbing needs the tub.
    moveRoom(Vec2(500, 200));
    EXPECT_EQ(room->soapParticles->getPosition(), Vec2(500, 200));
    EXPECT_EQ(timesPlayed("bubble.mp3"), 0);
    moveRoom(Vec2(300, 600));
    // Off the cat the foam is parked far outside the room, not stopped, so its position is what
    // shows whether it is in use.
    EXPECT_EQ(room->soapParticles->getPosition(), Vec2(100000, 100000));
    upRoom(Vec2(300, 600));
    step(30);
    EXPECT_EQ(room->sponge->getPosition(), Vec2(973.518f, 342.265f));
    EXPECT_EQ(room->sponge->getLocalZOrder(), 9);

    tapOn(room->tubBack);
    step(1);
    downRoom(centreOf(room->sponge));
    moveRoom(Vec2(825, 300));
    EXPECT_EQ(timesPlayed("bubble.mp3"), 1);
    EXPECT_EQ(timesPlayed("bathroom_shower_towel_9.mp3"), 1);
    EXPECT_EQ(current(), "bathroom_shower_towel9");
    upRoom(Vec2(825, 300));
}

TEST_F(BathRoomTest, ATapOnTheCatSlapsAndADragDoesNot) {
    enter();
    tapRoom(Vec2(500, 200));
    EXPECT_EQ(current(), "slap_hit");
    // The slap takes the hint off the schedule. The drag below ends with the hint scheduled.
    EXPECT_FALSE(room->isScheduled(CatActor::kHintKey));
    // A second for the slap to pass, so that "slap_hit" below could only come from the drag.
    step(60);
    downRoom(Vec2(500, 200));
    moveRoom(Vec2(520, 210));
    upRoom(Vec2(520, 210));
    EXPECT_NE(current(), "slap_hit");
    EXPECT_TRUE(room->isScheduled(CatActor::kHintKey));
}

// --- the cat asleep in the bedroom ---

TEST_F(BathRoomTest, ACatAsleepInTheBedroomStaysHiddenSilentAndWhereItWasBuilt) {
    // The awake pass does the same steps as the asleep one, which proves that each of them would
    // have had an effect.
    for (bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        testing_support::resetGameState();
        testing_support::setWideScreen();
        setNeeds(50, 50, 50, 50);
        setSleeping(asleep);
        bottleCounter[5] = 1;
        bottleValue[5][1] = 100;
        // Empties the sound log, so the count taken after enter() holds this pass alone.
        AudioEngine::getInstance().reset();
        enter();
        const int atBuild = reactionSoundsPlayed();
        EXPECT_EQ(atBuild, asleep ? 0 : 2);
        EXPECT_FLOAT_EQ(room->cat->getScale(), asleep ? 0 : 1);

        tapOn(room->potionCabinet);  // the table comes up
        step(20);
        EXPECT_EQ(room->cat->getTag(), 0);
        EXPECT_EQ(room->cat->getPosition(), Vec2(500, 48));
        tapOn(room->bottles[1]);  // a tap drinks, unless the cat is away
        // The one bottle is used up by an awake cat, 1 to 0, and kept by a sleeping one.
        EXPECT_EQ(bottleCounter[5], asleep ? 1 : 0);
        step(20);
        tapRoom(Vec2(680, 620));  // the table goes down again (clear of its shop button and the panel)
        step(20);
        EXPECT_EQ(room->cat->getTag(), asleep ? 0 : 1) << "a sleeping cat is not handed back";
        EXPECT_FLOAT_EQ(room->cat->getScale(), asleep ? 0 : 1);

        // Two taps, off and on again. Darkness brings no reaction, so the pair adds one and not
        // two.
        tapOn(room->lightSwitch);
        tapOn(room->lightSwitch);
        step(30);
        tapOn(room->freshener);
        tapOn(room->tubBack);
        step(1);
        EXPECT_EQ(room->isInTub, !asleep);
        // Each reaction counts as two sounds, so the three make 6 beyond those of the build.
        EXPECT_EQ(reactionSoundsPlayed() - atBuild, asleep ? 0 : 3 * 2) << "table, light on, freshener";

        tapOn(room->mirrorGlass);
        EXPECT_EQ(room->mirrorPhoto.photo() != nullptr, !asleep);
        setSleeping(false);
    }
}

// --- bad input ---

TEST_F(BathRoomTest, ACatWithoutSkeletonDataStillGivesAWorkingRoom) {
    // Replaces the loader before the room is built, so the cat is made from a null holder. The
    // node itself must still exist, since the room moves and tags it.
    CatActor::setSkeletonLoader([](const std::string&, const std::string&) { return static_cast<SkeletonDataHolder*>(nullptr); });
    enter();
    ASSERT_NE(room->cat, nullptr);
    // Each of these would pose, move or draw the cat, so each is a path that has to cope with a
    // cat without clips or slots.
    for (Node* n : {static_cast<Node*>(room->tubBack), static_cast<Node*>(room->shower),
                    static_cast<Node*>(room->mirrorGlass), static_cast<Node*>(room->potionCabinet)})
        tapOn(n);
    tapRoom(Vec2(300, 80));
    // Two seconds, to let the scheduled idle and hint steps run on the empty cat as well.
    step(120);
    EXPECT_TRUE(room->isShowerOn);
    EXPECT_EQ(findFirst<BathRoom>(), room);
}

}  // namespace
