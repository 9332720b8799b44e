// The X-ray room: the one-second scan, three taps a bone (none during its
// bounce, none with the light off or before the scan), and the completion
// on the touch after the last heal.
#include "TreatmentFixture.h"

#include "hospital/HospitalXray.h"

using namespace eng;
using namespace hospital_testing;

namespace {

class Xray : public TreatmentFixture {
protected:
    HospitalXray* open() { return show(makeInPlace<HospitalXray>()); }
    // Steps past the 0.2-second bounce after each tap, so back-to-back calls all count; a test of
    // the bounce itself has to use tapAt directly.
    void tapBone(HospitalXray* x, int n) {
        tapAt(world(x->bone(n)));
        step(frames(0.2f) + 1);  // past its bounce
    }
};

TEST_F(Xray, TheScanShowsTheBonesAfterOneSecond) {
    // Starts from a different value, so the 3 below can only come from opening the screen.
    whichInjary = 0;
    HospitalXray* x = open();
    EXPECT_EQ(whichInjary, 3);
    EXPECT_EQ(slotAlpha(x->cat(), "other/head_broken_body"), 1.0f);
    EXPECT_EQ(slotAlpha(x->cat(), "other/head_fever"), 0.0f);
    tapAt(world(x->bone(5)));
    EXPECT_EQ(x->bone(5)->getTag(), 0) << "no bones before the scan";

    tapVisible(x->scanner());
    EXPECT_EQ(x->scanner()->getTag(), HospitalXray::kScanned);
    EXPECT_EQ(timesPlayed("machine.mp3"), 1);
    // Brackets the reveal: the window is still hidden here and visible two frames later, so a scan
    // that is clearly shorter or longer than a second fails.
    step(frames(1) - 3);
    EXPECT_FALSE(x->window()->isVisible());
    step(2);
    EXPECT_TRUE(x->window()->isVisible());
    EXPECT_TRUE(x->bone(1)->isVisible());
    EXPECT_EQ(x->lightButton()->getScale(), 1.0f);
    EXPECT_EQ(animation(x->cat()), "x_ray");
    tapVisible(x->scanner());
    EXPECT_EQ(timesPlayed("machine.mp3"), 1) << "only the first tap scans";
}

TEST_F(Xray, ABoneHealsWithExactlyThreeTapsWhileTheLightIsOn) {
    HospitalXray* x = open();
    tapVisible(x->scanner());
    step(frames(1) + 1);

    // The bone's tag counts its accepted taps: of these two only the first registers, leaving 1.
    tapAt(world(x->bone(4)));
    tapAt(world(x->bone(4)));  // during the bounce
    EXPECT_EQ(x->bone(4)->getTag(), 1);
    step(frames(0.2f) + 1);

    tapVisible(x->lightButton());
    EXPECT_FALSE(x->bone(4)->isVisible());
    EXPECT_EQ(x->window()->getFileName(), "xray_window_off.png");
    step(frames(0.2f) + 1);
    // The first tap's bounce has run out by now, so the tag staying at 1 is down to the light
    // alone.
    tapBone(x, 4);
    EXPECT_EQ(x->bone(4)->getTag(), 1) << "not with the light off";
    tapVisible(x->lightButton());
    step(frames(0.2f) + 1);
    EXPECT_EQ(x->window()->getFileName(), "xray_window_on.png");

    // The tap from before the light went off still counts: 1 + 2 = 3, and a fourth tap leaves the
    // tag at 3.
    tapBone(x, 4);
    tapBone(x, 4);
    EXPECT_EQ(x->bone(4)->getTag(), 3);
    EXPECT_EQ(x->bone(4)->getFileName(), "sklatonBrek4_3.png");
    tapBone(x, 4);
    EXPECT_EQ(x->bone(4)->getTag(), 3);
    EXPECT_FALSE(x->isCompleted());
}

TEST_F(Xray, TheTouchAfterTheLastHealCompletesOnce) {
    HospitalXray* x = open();
    // Keeps the screen alive after it leaves the scene, so removed(x) can still look at it; the
    // release at the end balances this.
    x->retain();
    tapVisible(x->scanner());
    step(frames(1) + 1);
    for (int n = 1; n <= HospitalXray::kBones; ++n)
        for (int i = 0; i < 3; ++i) tapBone(x, n);
    EXPECT_FALSE(x->isCompleted()) << "the last heal itself completes nothing";
    EXPECT_FALSE(IsTreatMentDone);
    // All bones are healed already, so this tap serves only as the touch that triggers completion.
    tapBone(x, 12);
    EXPECT_TRUE(x->isCompleted());
    EXPECT_TRUE(IsTreatMentDone);
    EXPECT_TRUE(logged("LavelDone"));
    // Another touch after completion must not show a second ad or replay the sound.
    tap(600, 700);
    EXPECT_EQ(adsShown(), 1);
    EXPECT_EQ(timesPlayed("complete.mp3"), 1);
    EXPECT_LE(stepUntil([&] { return removed(x); }), frames(2));
    x->release();
}

}  // namespace
