// The fever bed: the gauge through thermometer, ice bag and pills with the
// touches off while they work, the cream's strokes, the laser's hits, and a
// whole treatment carried out to its end.
#include "TreatmentFixture.h"

#include "hospital/FeverView.h"

using namespace eng;
using namespace hospital_testing;

namespace {

// Treats the fever cat with a simulated finger, one helper for each tool, and checks the order and
// timing of the steps. The first tray holds thermometer, ice bag and pills, which move the gauge;
// once the last pill is eaten the second tray slides in with the cream and the magnifier, and the
// magnifier brings out the viruses for the laser. The helpers therefore only work in that order,
// as the last test calls them. Tests of a second-tray tool swap the trays by hand instead of
// playing the first half.
class Fever : public TreatmentFixture {
protected:
    FeverView* open() { return show(FeverView::create()); }
    void grab(FeverView* f, int tool) {
        press(f->icon(tool));
        ASSERT_TRUE(f->isSelected(tool)) << tool;
    }
    Vec2 offset(FeverView* f, int tool) const { return f->tipFor(tool, Vec2::ZERO); }

    void thermometer(FeverView* f) {
        grab(f, FeverView::Thermometer);
        aim(f->mouth(), offset(f, FeverView::Thermometer));
        // The touch may end only after the three seconds, since touches are off until then.
        step(frames(3) + 1);
        lift();
    }
    void iceBag(FeverView* f) {
        grab(f, FeverView::IceBag);
        // No offset: the ice bag, like the pills and the magnifier, works at the finger's own
        // position.
        aim(f->forehead(), Vec2::ZERO);
        step(frames(2) + 1);
        lift();
    }
    void pill(FeverView* f, int tool) {
        grab(f, tool);
        aim(f->mouth(), Vec2::ZERO);
        lift();
        step(frames(1) + 1);  // the icon shrinks away
    }
    void cream(FeverView* f) {
        grab(f, FeverView::Cream);
        for (int n = 1; n <= FeverView::kWounds; ++n)
            while (f->wound(n)->getOpacity() != 0) aim(f->wound(n), offset(f, FeverView::Cream));
        lift();
    }
    void magnifyAndLaser(FeverView* f) {
        grab(f, FeverView::Magnifier);
        aim(f->smallVirus(), Vec2::ZERO);
        lift();
        step(frames(1) + 1);
        press(f->laserIcon());
        ASSERT_TRUE(f->isLaserSelected());
        // A virus keeps opacity 255 until its hundredth hit, which sets it to 254 and so ends the
        // inner loop.
        for (int n = 1; n <= FeverView::kViruses; ++n)
            while (f->virus(n)->getOpacity() == 255) aim(f->virus(n), FeverView::laserTipFor(Vec2::ZERO));
        lift();
    }
};

TEST_F(Fever, TheGaugeReadsTheFeverAndFallsWithIceAndPills) {
    FeverView* f = open();
    // Pill 1 waits for the ice bag.
    grab(f, FeverView::Pill1);
    aim(f->mouth(), Vec2::ZERO);
    // The cat does not eat the pill yet, and its icon stays usable for the later round.
    EXPECT_EQ(f->pillsEaten(), 0);
    lift();

    grab(f, FeverView::Thermometer);
    aim(f->mouth(), offset(f, FeverView::Thermometer));
    EXPECT_FALSE(touchesOn());
    EXPECT_EQ(animation(f->cat()), "fever_thermomiter_2");
    // With the frame stepped by aim() this makes 180 frames, the full 3 s, and touches are still
    // off; the next frame frees them.
    step(frames(3) - 1);
    EXPECT_FALSE(touchesOn());
    step(1);
    EXPECT_TRUE(touchesOn());
    EXPECT_TRUE(f->isDone(FeverView::ThermometerDone));
    lift();
    // By now 181 frames, one for the lift and these 30 have passed, 212 in all, just beyond the
    // 210 at which the gauge is full.
    step(frames(0.5f));  // the gauge fills from 0.5 s to 3.5 s
    EXPECT_NEAR(f->gauge()->getPercentage(), 100, 0.5);

    // Again after it is done: the cat refuses.
    grab(f, FeverView::Thermometer);
    aim(f->mouth(), offset(f, FeverView::Thermometer));
    EXPECT_EQ(animation(f->cat()), "fever_still_2");
    EXPECT_TRUE(touchesOn());
    lift();

    grab(f, FeverView::IceBag);
    aim(f->forehead(), Vec2::ZERO);
    EXPECT_FALSE(touchesOn());
    step(frames(2) - 1);
    EXPECT_FALSE(touchesOn());
    step(1);
    EXPECT_TRUE(touchesOn());
    // The ice bag takes a quarter off the full gauge; each of the three pills then takes another,
    // down to 0.
    EXPECT_NEAR(f->gauge()->getPercentage(), 75, 0.5);
    lift();

    const float after[] = {50, 25, 0};
    for (int p = 0; p < 3; ++p) {
        // The pills' tool numbers follow one another, so Pill1 + p names each in turn.
        pill(f, FeverView::Pill1 + p);
        EXPECT_EQ(f->pillsEaten(), p + 1);
        EXPECT_NEAR(f->gauge()->getPercentage(), after[p], 0.5) << p;
    }
    EXPECT_TRUE(f->isDone(FeverView::PillsDone));
    step(frames(0.5f) + 1);
    EXPECT_EQ(f->toolsLayer(2)->getPosition(), Vec2::ZERO) << "the second tray is in";
    EXPECT_EQ(f->toolsLayer(1)->getPositionX(), 5555);
}

TEST_F(Fever, TheThermometerLeavesTouchesOnWhenTheBedGoesEarly) {
    FeverView* f = open();
    grab(f, FeverView::Thermometer);
    aim(f->mouth(), offset(f, FeverView::Thermometer));
    ASSERT_FALSE(touchesOn());
    f->removeFromParent();
    // Removing the bed must undo the lock, since the timer that would have done so goes with it.
    EXPECT_TRUE(touchesOn());
}

TEST_F(Fever, AWoundTakesFiveAStrokeAndOneStrokeBelowEleven) {
    FeverView* f = open();
    // The second tray in place of the first.
    f->toolsLayer(1)->setPosition(Vec2(5555, 0));
    f->toolsLayer(2)->setPosition(Vec2::ZERO);
    // With the other wounds cleared, healing wound 1 alone completes the cream step.
    for (int n = 2; n <= FeverView::kWounds; ++n) f->wound(n)->setOpacity(0);
    // 12 is above the limit, so the first stroke takes 5 and leaves 7; 7 is below 11, so the
    // second clears it.
    f->wound(1)->setOpacity(12);
    grab(f, FeverView::Cream);
    aim(f->wound(1), offset(f, FeverView::Cream));
    EXPECT_EQ(f->wound(1)->getOpacity(), 7);
    EXPECT_EQ(timesPlayed("paste.mp3"), 1);
    aim(f->wound(1), offset(f, FeverView::Cream));
    EXPECT_EQ(f->wound(1)->getOpacity(), 0);
    EXPECT_TRUE(f->isDone(FeverView::CreamDone));
    EXPECT_FALSE(f->isSelected(FeverView::Cream));
}

TEST_F(Fever, AVirusTakesAHundredLaserHitsAndTheFourthEndsTheStep) {
    FeverView* f = open();
    // The second tray in place of the first.
    f->toolsLayer(1)->setPosition(Vec2(5555, 0));
    f->toolsLayer(2)->setPosition(Vec2::ZERO);
    grab(f, FeverView::Magnifier);
    aim(f->smallVirus(), Vec2::ZERO);
    lift();
    ASSERT_TRUE(f->virus(1)->isVisible());
    step(frames(1) + 1);
    press(f->laserIcon());
    const Vec2 tip = FeverView::laserTipFor(Vec2::ZERO);
    // Unlike the food bits at the dentist, every move counts here, with no pause between hits.
    for (int hit = 1; hit <= 99; ++hit) aim(f->virus(1), tip);
    EXPECT_EQ(f->virusHits(1), 99);
    EXPECT_EQ(f->virusesDestroyed(), 0);
    aim(f->virus(1), tip);
    EXPECT_EQ(f->virusesDestroyed(), 1);
    EXPECT_EQ(f->virus(1)->getOpacity(), 254);
    aim(f->virus(1), tip);
    EXPECT_EQ(f->virusHits(1), 100) << "a destroyed virus is hit no more";
    lift();
    // Lifting puts the laser away although three viruses remain, so it has to be picked up again.
    EXPECT_FALSE(f->isLaserSelected());
    EXPECT_GT(timesPlayed("laser.mp3"), 1) << "again once its lock clears";

    press(f->laserIcon());
    for (int n = 2; n <= 4; ++n) {
        while (f->virus(n)->getOpacity() == 255) aim(f->virus(n), tip);
        EXPECT_EQ(f->isDone(FeverView::LaserDone), n == 4) << n;
    }
    // The fourth virus ends the step and drops the laser before the finger lifts.
    EXPECT_FALSE(f->isLaserSelected());
    lift();
}

TEST_F(Fever, AWholeTreatmentEndsWithTheHappyCat) {
    FeverView* f = open();
    // Keeps the bed valid after it has removed itself at the end.
    f->retain();
    thermometer(f);
    iceBag(f);
    for (int p = FeverView::Pill1; p <= FeverView::Pill3; ++p) pill(f, p);
    step(frames(0.5f) + 1);
    cream(f);
    magnifyAndLaser(f);
    // The happy cat comes about a second after the last virus; the tolerance of 2 covers the
    // frames the helper steps itself.
    EXPECT_NEAR(stepUntil([&] { return f->isCompleted(); }), frames(1), 2);
    EXPECT_EQ(animation(f->cat()), "fever_happy");
    EXPECT_TRUE(IsTreatMentDone);
    EXPECT_EQ(adsShown(), 1);
    EXPECT_NEAR(stepUntil([&] { return removed(f); }), frames(2.5f), 2);
    f->release();
}

}  // namespace
