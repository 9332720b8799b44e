// The tail: the tweezers carry a body to the tray (both boxes in the layer's
// space) or drop it, the cotton needs 51 strokes a spot, the bandage roll
// comes only when all is clean, and a bandage on the tail completes.
#include "TreatmentFixture.h"

#include "hospital/Hospital_tail.h"

using namespace eng;
using namespace hospital_testing;

namespace {

const Vec2 kTweezersTip(-223, -70);

class Tail : public TreatmentFixture {
protected:
    Hospital_tail* open() { return show(makeInPlace<Hospital_tail>()); }

    // Picks body k and brings it over the tray once the tray is out.
    void pick(Hospital_tail* t, int k) {
        press(t->tweezersIcon());
        ASSERT_EQ(t->currentTool(), Hospital_tail::Tweezers);
        const Vec2 body = t->convertToWorldSpace(t->bodyRect(t->body(k)).origin +
                                                 Vec2(t->bodyRect(t->body(k)).size.width / 2,
                                                      t->bodyRect(t->body(k)).size.height / 2));
        moveTo(body - kTweezersTip);
        ASSERT_EQ(t->body(k)->getTag(), Hospital_tail::kHeld) << k;
        step(frames(1) + 1);  // the tray comes out
    }
    // The finger where the held body's rectangle lies on the tray.
    void overTray(Hospital_tail* t) { moveTo(world(t->tray()) - kTweezersTip); }
    void carry(Hospital_tail* t, int k) {
        pick(t, k);
        overTray(t);
        lift();
        step(frames(1) + 1);  // the tray goes back, the tweezers home
    }
    void rub(Hospital_tail* t, int spot, int moves) {
        press(t->cottonIcon());
        for (int i = 0; i < moves; ++i) moveTo(world(t->dirt(spot)) + Vec2(float(i % 2), 0));
        lift();
        step(frames(0.5f) + 1);
    }
};

TEST_F(Tail, ABodyCarriedToTheTrayCountsAndTheTrayGoesBack) {
    Hospital_tail* t = open();
    pick(t, 1);
    EXPECT_EQ(t->tray()->getTag(), Hospital_tail::kHeld);
    EXPECT_EQ(t->body(1)->getParent(), t->tip());
    // Another body cannot be held while one is.
    moveTo(world(t->body(7)) - kTweezersTip);
    EXPECT_EQ(t->body(7)->getTag(), Hospital_tail::kInTail);
    overTray(t);
    EXPECT_EQ(t->removedCount(), 1);
    EXPECT_EQ(t->body(1)->getParent(), t->tray());
    EXPECT_EQ(t->body(1)->getTag(), Hospital_tail::kRemoved);
    EXPECT_EQ(t->tray()->getTag(), Hospital_tail::kInTail);
    EXPECT_EQ(timesPlayed("tweezers_on_tray.mp3"), 1);
    lift();
}

TEST_F(Tail, ABodyLetGoAwayFromTheTrayCountsAndFallsOff) {
    Hospital_tail* t = open();
    pick(t, 8);
    lift();
    EXPECT_EQ(t->removedCount(), 1);
    EXPECT_EQ(t->body(8)->getParent(), t);
    EXPECT_EQ(t->body(8)->getTag(), Hospital_tail::kRemoved);
    const float y = t->body(8)->getPositionY();
    step(frames(1) + 1);
    EXPECT_NEAR(t->body(8)->getPositionY(), y - 800, 0.5);
    EXPECT_EQ(t->tip()->getPosition(), Vec2(100000, 100000));
}

TEST_F(Tail, ADirtSpotTakesFiftyOneStrokes) {
    Hospital_tail* t = open();
    press(t->cottonIcon());
    for (int i = 0; i < 50; ++i) moveTo(world(t->dirt(1)) + Vec2(float(i % 2), 0));
    EXPECT_EQ(t->dirt(1)->getOpacity(), 5);
    moveTo(world(t->dirt(1)));
    EXPECT_EQ(t->dirt(1)->getOpacity(), 0);
    moveTo(world(t->dirt(1)) + Vec2(1, 0));
    EXPECT_EQ(t->dirt(1)->getOpacity(), 0);
    EXPECT_EQ(t->dirt(2)->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("towel_&_hand_rubbing.mp3"), 1) << "one sound per 3.07 s";
    lift();
}

TEST_F(Tail, TheBandageComesWhenAllIsCleanAndCompletesOnTheTail) {
    Hospital_tail* t = open();
    t->retain();
    for (int k = 1; k <= Hospital_tail::kBodies; ++k) carry(t, k);
    EXPECT_EQ(t->removedCount(), 9);
    EXPECT_FALSE(t->toolsSwapped());
    rub(t, 1, 51);
    rub(t, 2, 51);
    EXPECT_TRUE(t->toolsSwapped());
    step(frames(1.6f) + 1);
    EXPECT_GT(world(t->cottonIcon()).x, 1024) << "off the panel";

    // Away from the tail the bandage goes back to its roll.
    press(t->bandageRoll());
    ASSERT_EQ(t->currentTool(), Hospital_tail::Bandage);
    moveTo(Vec2(900, 80));
    lift();
    EXPECT_FALSE(t->isCompleted());
    step(frames(0.5f) + 1);
    press(t->bandageRoll());
    moveTo(world(t->tail()) + Vec2(400, 0));
    lift();
    EXPECT_EQ(t->bandage()->getParent(), t->tail());
    PlayExpressionSound = true;
    EXPECT_NEAR(stepUntil([&] { return t->isCompleted(); }), frames(1), 1);
    EXPECT_TRUE(IsTreatMentDone);
    EXPECT_FALSE(PlayExpressionSound) << "the tail clears the rooms' flag too";
    EXPECT_NEAR(stepUntil([&] { return removed(t); }), frames(1), 2);
    t->release();
}

}  // namespace
