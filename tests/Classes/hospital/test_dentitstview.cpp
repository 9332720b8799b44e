// The dentist: the problems each visit draws, the mouth cue and the refusal,
// each tool's own counter and timing, the trash deliveries, and a whole
// visit carried out to its end.
#include "TreatmentFixture.h"

#include "hospital/DentitstView.h"

using namespace eng;
using namespace hospital_testing;

namespace {

// Plays the dentist layer by finger and checks what each tool does to the mouth, frame by frame. A
// visit is drawn when the layer is created, so a test seeds the shared random source first and
// then asks the layer which problems it left out. The helpers run each tool's full course: grab
// the icon, aim the tool's working point at the target, wait out the action, lift. Their waits
// matter, since a touch sent while the pliers work is lost. The single-tool tests check counters
// and timing, and the last test chains the helpers through a whole visit.
class Dentist : public TreatmentFixture {
protected:
    // A visit with these problems present (the first seed from 1 that draws it).
    DentitstView* visitWith(std::initializer_list<int> problems) {
        // The seed has to be set before create(), because the draw happens there. Only the layer
        // that fits is added to the scene. An empty list is met by seed 1 at once, which gives a
        // test some visit without asking for a certain problem.
        for (uint64_t seed = 1; seed < 500; ++seed) {
            RandomSource::getInstance().seed(seed);
            DentitstView* d = DentitstView::create();
            bool all = true;
            for (int p : problems) all = all && !d->isLeftOut(p);
            if (all) return show(d);
        }
        ADD_FAILURE() << "no seed draws these problems";
        return nullptr;
    }
    // With the finger at the origin, tipFor gives the working point relative to the finger, which
    // is what aim() subtracts. If the tip sat at (-30, 40) and the tooth at (500, 400), the finger
    // would go to (530, 360).
    Vec2 offset(DentitstView* d, int tool) const { return d->tipFor(tool, Vec2::ZERO); }
    void grab(DentitstView* d, int tool) {
        press(d->icon(tool));
        // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
        ASSERT_TRUE(d->isSelected(tool));
    }
    // Touches are off while the pliers work: the end never arrives.
    void waitOut(float seconds) { step(frames(seconds) + 1); }

    void clearPlaque(DentitstView* d) {
        grab(d, DentitstView::Plaque);
        // Teeth without plaque have opacity 0 and are passed over. A full one starts at 255 and
        // loses 2 a stroke: 122 strokes bring it to 11, the next to 9 and the 124th to 0.
        for (int k = 1; k <= DentitstView::kTeeth; ++k)
            while (d->plaque(k)->getOpacity() != 0) aim(d->tooth(k), offset(d, DentitstView::Plaque));
        lift();
    }
    void fillCavity(DentitstView* d) {
        for (int k = 1; k <= DentitstView::kTeeth; ++k) {
            if (!d->cavity(k)->isVisible()) continue;
            grab(d, DentitstView::Cavity);
            // Two moves, the second one unit to the side of the first, so the finger really moves
            // over the cavity.
            aim(d->cavity(k), offset(d, DentitstView::Cavity), 2);
            lift();
        }
        waitOut(2);
    }
    void pullTooth(DentitstView* d) {
        // Rotten teeth are drawn in the upper jaw only, teeth 1 to 8, so the lower jaw is not
        // searched.
        for (int k = 1; k <= 8; ++k) {
            if (!d->rotten(k)->isVisible()) continue;
            grab(d, DentitstView::RottenTooth);
            aim(d->rotten(k), offset(d, DentitstView::RottenTooth), 2);
        }
        // Lifting comes after the wait, since the touch end would be lost while touches are off
        // and the tool would miss its release.
        waitOut(2.7f);
        lift();
    }
    void pluckFood(DentitstView* d) {
        grab(d, DentitstView::FoodBits);
        for (int i = 1; i <= 6; ++i) {
            // A bit that was not drawn already reads 3 hits, so the loop skips it. A drawn one
            // needs three hits, and the one-second step after each lets the next one count.
            while (d->foodHits(i) < 3) {
                aim(d->foodBit(i), offset(d, DentitstView::FoodBits));
                step(frames(1));
            }
        }
        lift();
        waitOut(0.8f);
    }
    void moveTrash(DentitstView* d) {
        for (int i = 1; i <= DentitstView::kTrash; ++i) {
            // Delivered pieces are skipped, so a test can deliver one by hand and leave the rest
            // to this helper.
            if (d->isDelivered(i)) continue;
            grab(d, DentitstView::Trash);
            aim(d->trash(i), offset(d, DentitstView::Trash), 2);
            EXPECT_TRUE(d->isCarrying()) << i;
            step(frames(0.3f) + 1);  // the plate slides out
            // The finger goes 80 below the plate's centre, so that the point 80 above the finger,
            // where the carried piece is expected, meets the plate.
            aim(d->plate(), Vec2(0, 80), 2);
            lift();
            waitOut(0.6f);
        }
    }
};

TEST_F(Dentist, EveryVisitDrawsThreeProblemsOnTeethOfTheirOwn) {
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource::getInstance().seed(seed);
        DentitstView* d = DentitstView::create();
        int present = 0;
        for (int p = 1; p <= 5; ++p) {
            present += d->isLeftOut(p) ? 0 : 1;
            // A left-out problem counts as done from the start; otherwise a visit with only three
            // problems could not finish.
            EXPECT_EQ(d->isDone(p), d->isLeftOut(p));
        }
        ASSERT_EQ(present, 3);
        std::vector<int> teeth;
        int plaque = 0, cavities = 0, rotten = 0;
        for (int k = 1; k <= 16; ++k) {
            // Each tooth is noted once for every problem it shows, so a tooth with two problems
            // appears twice in the list.
            if (d->plaque(k)->getOpacity() == 255) ++plaque, teeth.push_back(k);
            if (d->cavity(k)->isVisible()) ++cavities, teeth.push_back(k);
            if (d->rotten(k)->isVisible()) {
                ++rotten;
                teeth.push_back(k);
                EXPECT_LE(k, 8) << "upper jaw";
                // The rotten picture stands in place of the healthy tooth, which shows again once
                // the rotten one is pulled.
                EXPECT_FALSE(d->tooth(k)->isVisible());
            }
        }
        EXPECT_EQ(plaque, d->isLeftOut(1) ? 0 : 3);
        EXPECT_EQ(cavities, d->isLeftOut(2) ? 0 : 1);
        EXPECT_EQ(rotten, d->isLeftOut(3) ? 0 : 1);
        std::sort(teeth.begin(), teeth.end());
        // Sorting puts equal numbers side by side, where adjacent_find sees them: 5, 2, 5 becomes
        // 2, 5, 5 and fails.
        EXPECT_EQ(std::adjacent_find(teeth.begin(), teeth.end()), teeth.end()) << "a tooth with two problems";
        int bits = 0;
        for (int i = 1; i <= 10; ++i) {
            const bool drawn = d->foodBit(i)->isVisible();
            bits += drawn ? 1 : 0;
            if (drawn) {
                EXPECT_LE(i, 6);
            }
            EXPECT_EQ(d->foodHits(i), drawn ? 0 : 3);
        }
        EXPECT_EQ(bits, d->isLeftOut(4) ? 0 : 3);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(d->trash(i)->isVisible(), !d->isLeftOut(5));
    }
}

TEST_F(Dentist, TheCatOpensItsMouthForAPendingProblemAndRefusesTheRest) {
    DentitstView* d = visitWith({});
    int out = 0, pendingTool = 0;
    // The conditional picks which variable receives p, and later problems overwrite earlier ones.
    // With 2 and 4 left out, out ends as 4 and pendingTool as 5.
    for (int p = 1; p <= 5; ++p) (d->isLeftOut(p) ? out : pendingTool) = p;

    grab(d, out);
    moveTo(Vec2(600, 650));
    EXPECT_EQ(timesPlayed("food_sitting.mp3"), 2) << "twice for a left-out problem";
    EXPECT_EQ(animation(d->cat()), "no_dentist");
    moveTo(Vec2(600, 660));
    EXPECT_EQ(timesPlayed("food_sitting.mp3"), 2) << "once per drag";
    lift();
    // Letting go ends the refusal and puts the cat back to its resting animation.
    EXPECT_EQ(animation(d->cat()), "dentist_still_1");
    EXPECT_TRUE(d->icon(out)->isVisible());

    grab(d, pendingTool);
    moveTo(Vec2(600, 650));
    EXPECT_EQ(timesPlayed("open_mouth.mp3"), 1);
    // Into the mouth: it stays open; out again: the cue sounds again.
    const Vec2 mouth = world(d->mouth());
    moveTo(mouth);
    moveTo(mouth);
    EXPECT_EQ(animation(d->cat()), "dentist_still_mouth");
    moveTo(Vec2(1000, 40));
    moveTo(Vec2(1000, 40));
    EXPECT_EQ(timesPlayed("open_mouth.mp3"), 2);
    // The counts run over the whole test, so a total still at 2 means the pending tool brought no
    // refusal.
    EXPECT_EQ(timesPlayed("food_sitting.mp3"), 2);
    lift();
}

TEST_F(Dentist, PlaqueTakesTwoAStrokeAndOneStrokeBelowEleven) {
    DentitstView* d = visitWith({DentitstView::Plaque});
    int k = 0;
    for (int t = 1; t <= 16; ++t) {
        if (d->plaque(t)->getOpacity() == 0) continue;
        if (!k) k = t;
        else d->plaque(t)->setOpacity(0);
    }
    // 11 is the lowest opacity that still takes the ordinary stroke: 11 - 2 = 9, and 9, being
    // below 11, goes straight to 0.
    d->plaque(k)->setOpacity(11);
    grab(d, DentitstView::Plaque);
    const Vec2 off = offset(d, DentitstView::Plaque);
    aim(d->tooth(k), off);
    EXPECT_EQ(d->plaque(k)->getOpacity(), 9);
    EXPECT_TRUE(d->foam()->isVisible());
    EXPECT_EQ(d->foam()->getPosition(), d->tooth(k)->getPosition());
    EXPECT_EQ(timesPlayed("brush.mp3"), 1);
    aim(d->tooth(k), off);
    EXPECT_EQ(d->plaque(k)->getOpacity(), 0);
    EXPECT_TRUE(d->isDone(DentitstView::Plaque));
    // The tool is dropped by the last stroke itself; the finger is still down here.
    EXPECT_FALSE(d->isSelected(DentitstView::Plaque));
    EXPECT_TRUE(d->icon(DentitstView::Plaque)->isVisible());
}

TEST_F(Dentist, AFoodBitCountsOneHitASecond) {
    DentitstView* d = visitWith({DentitstView::FoodBits});
    int i = 1;
    while (!d->foodBit(i)->isVisible()) ++i;
    grab(d, DentitstView::FoodBits);
    const Vec2 off = offset(d, DentitstView::FoodBits);
    // Three moves in three successive frames: the first counts and the other two fall within its
    // second.
    for (int n = 0; n < 3; ++n) aim(d->foodBit(i), off);
    EXPECT_EQ(d->foodHits(i), 1);
    // The three aims took 3 frames, so 57 more make 60. The next move is sent exactly 60 frames
    // after the counted hit and is still refused; the one after it, at 62 frames, counts.
    step(frames(1) - 3);
    aim(d->foodBit(i), off);
    EXPECT_EQ(d->foodHits(i), 1);
    step(1);
    aim(d->foodBit(i), off);
    EXPECT_EQ(d->foodHits(i), 2);
    // The sound goes with counted hits only, not with the refused moves.
    EXPECT_EQ(timesPlayed("food remover.mp3"), 2);
    lift();
}

TEST_F(Dentist, ThePliersKeepEveryTouchOffForTwoPointSevenSeconds) {
    for (bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly);
        DentitstView* d = visitWith({DentitstView::RottenTooth});
        int k = 1;
        while (!d->rotten(k)->isVisible()) ++k;
        grab(d, DentitstView::RottenTooth);
        aim(d->rotten(k), offset(d, DentitstView::RottenTooth));
        ASSERT_FALSE(touchesOn());
        if (leaveEarly) {
            // The reception goes with the pliers at work: touches must not stay off.
            step(frames(1));
            // The event dispatcher belongs to the Director, not to the layer, so a switch left off
            // would outlive the layer and deafen every screen after it.
            d->removeFromParent();
            EXPECT_TRUE(touchesOn());
            continue;
        }
        // aim() has already stepped one frame, so this reaches frame 162, which is 2.7 s at 60 a
        // second, with touches still off. The following frame turns them on.
        step(frames(2.7f) - 1);
        EXPECT_FALSE(touchesOn());
        EXPECT_FALSE(d->isDone(DentitstView::RottenTooth));
        step(1);
        EXPECT_TRUE(touchesOn());
        EXPECT_TRUE(d->isDone(DentitstView::RottenTooth));
        EXPECT_TRUE(d->tooth(k)->isVisible()) << "a healthy tooth in its place";
        EXPECT_EQ(timesPlayed("tooth_remove.mp3"), 1);
        lift();
        // The first visit has to leave before the next round shows another under the same tag.
        d->removeFromParent();
    }
}

TEST_F(Dentist, TrashIsDeliveredOnceAPieceAndDoneWithAllThree) {
    DentitstView* d = visitWith({DentitstView::Trash});
    const Vec2 off = offset(d, DentitstView::Trash);
    // Let go before the plate: the carried piece comes back.
    grab(d, DentitstView::Trash);
    aim(d->trash(2), off);
    EXPECT_EQ(d->carriedTrash(), 2);
    EXPECT_FALSE(d->trash(2)->isVisible());
    lift();
    EXPECT_TRUE(d->trash(2)->isVisible());
    EXPECT_FALSE(d->isCarrying());
    // Gives the plate time to move before the next piece is picked up.
    step(frames(0.3f) + 1);

    grab(d, DentitstView::Trash);
    aim(d->trash(1), off);
    step(frames(0.3f) + 1);
    aim(d->plate(), Vec2(0, 80));
    EXPECT_EQ(d->deliveredCount(), 1);
    // Over the plate again while the same piece still hangs on the plucker.
    d->plate()->stopAllActions();
    aim(d->plate(), Vec2(0, 80));
    EXPECT_EQ(d->deliveredCount(), 1);
    lift();
    step(frames(0.6f) + 1);
    EXPECT_FALSE(d->isDone(DentitstView::Trash));
    // Piece 1 is already delivered, so this carries 2 and 3, and the third delivery ends the step.
    moveTrash(d);
    EXPECT_EQ(d->deliveredCount(), 3);
    EXPECT_TRUE(d->isDone(DentitstView::Trash));
}

TEST_F(Dentist, AWholeVisitEndsWithTheHappyCatAndTheStars) {
    for (uint64_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE(seed);
        RandomSource::getInstance().seed(seed);
        DentitstView* d = show(DentitstView::create());
        // The layer removes itself when the visit is over; the extra reference keeps it valid for
        // the checks after that.
        d->retain();
        if (!d->isLeftOut(DentitstView::Plaque)) clearPlaque(d);
        if (!d->isLeftOut(DentitstView::Cavity)) fillCavity(d);
        if (!d->isLeftOut(DentitstView::RottenTooth)) pullTooth(d);
        if (!d->isLeftOut(DentitstView::FoodBits)) pluckFood(d);
        if (!d->isLeftOut(DentitstView::Trash)) moveTrash(d);
        step(1);
        ASSERT_TRUE(d->isFinished());
        tapVisible(d->icon(DentitstView::Trash));
        EXPECT_FALSE(d->isSelected(DentitstView::Trash)) << "a finished visit takes no touch";
        // The wait inside the last helper may already have covered the delay before completion, so
        // more frames are stepped only if needed.
        if (!d->isCompleted()) stepUntil([&] { return d->isCompleted(); }, frames(0.5f));
        EXPECT_TRUE(d->isCompleted());
        EXPECT_EQ(animation(d->cat()), "dentist_happy");
        EXPECT_TRUE(IsTreatMentDone);
        // stepUntil returns one more than its limit of 1200 when the layer stays, so a visit that
        // never leaves fails this check too.
        EXPECT_LE(stepUntil([&] { return removed(d); }), frames(3) + 1);
        d->release();
        // The flag is global; left true, it would let the next seed's check pass without a
        // finished treatment.
        IsTreatMentDone = false;
    }
}

}  // namespace
