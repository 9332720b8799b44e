// What every treatment shares, kind by kind: how the reception opens it,
// what its home button leaves, and its completion: the ad once, the cure,
// its removal after the kind's delay and only then the discharge.
#include "HospitalFixture.h"

#include "hospital/DentitstView.h"
#include "hospital/FeverView.h"
#include "hospital/HospitalXray.h"
#include "hospital/Hospital_tail.h"

using namespace eng;
using namespace hospital_testing;
using testing_support::findAllByType;

namespace {

// One row of the table below, holding what the test expects to differ by kind. bubbleScale also
// picks the way back in: above 0 the second visit taps the bubble, at 0 it carries the cat to the
// door.
struct KindCase {
    const char* name;
    int kind;
    float hallX;
    float doorX;
    float bubbleScale;  // after the treatment opened
    float removal;      // seconds from the completion
    bool (*isKind)(Node*);
    // Runs the treatment's last step, as its own tools would.
    void (*complete)(HospitalFixture&, Node*);
};

template <class T>
bool is(Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}

class Contract : public HospitalFixture, public ::testing::WithParamInterface<KindCase> {};

// Marks bones 1 to kBones, both ends included, as healed, then taps outside, since setting tags
// does not by itself run the layer's code. A second call sets the same tags and taps again, so it
// suits the test that completes twice.
void completeXray(HospitalFixture& f, Node* layer) {
    auto* xray = static_cast<HospitalXray*>(layer);
    for (int n = 1; n <= HospitalXray::kBones; ++n) xray->bone(n)->setTag(HospitalXray::kHealed);
    f.tapOutside();
}

// hallX and doorX belong together: their sum is where the cat stands on the screen, 1000 - 780 =
// 220 for the teeth and 1805 - 1000 = 805 for the fever, both inside the 1024 wide view. Change
// one and the other has to follow.
const KindCase kKinds[] = {
    {"Teeth", 1, 1000, -780, 1, 3.0f, &is<DentitstView>,
     [](HospitalFixture&, Node* t) { static_cast<DentitstView*>(t)->LevelCompleteParticle(0); }},
    {"Tail", 2, 700, -95, 0, 1.0f, &is<Hospital_tail>,
     [](HospitalFixture&, Node* t) { static_cast<Hospital_tail*>(t)->viewDone(0); }},
    {"BrokenBones", 3, -800, 1130, 0, 2.0f, &is<HospitalXray>, &completeXray},
    {"Fever", 4, -1000, 1805, 0, 2.5f, &is<FeverView>,
     [](HospitalFixture&, Node* t) { static_cast<FeverView*>(t)->LevelCompleteParticle(0); }},
};

TEST_P(Contract, OpenedByTheBubbleLeftByHomeAndCompletedOnce) {
    const KindCase& c = GetParam();
    giveAilment(c.kind);
    HospitalRecepScreen* r = openSettled();
    tapBubble(r);

    Node* layer = treatment(r);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(c.isKind(layer));
    EXPECT_EQ(layer->getLocalZOrder(), 99);
    EXPECT_EQ(r->hall()->getPosition(), Vec2(c.hallX, 0));
    EXPECT_EQ(r->cat()->getPosition(), Vec2(c.doorX, 48));
    EXPECT_EQ(r->hintBubble()->getScale(), c.bubbleScale);
    EXPECT_TRUE(PlayExpressionSoundHospital);
    EXPECT_EQ(timesPlayed("btn.mp3"), 1);

    // Home: the ailment stays as it was, the cat waits at its door, voiced again.
    PlayExpressionSound = true;
    tapVisible(static_cast<TreatmentLayer*>(layer)->homeButton());
    step(1);
    EXPECT_EQ(treatment(r), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_FALSE(PlayExpressionSoundHospital);
    EXPECT_EQ(whichInjary, c.kind);
    EXPECT_FALSE(IsTreatMentDone);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_TRUE(pending(c.kind));
    EXPECT_EQ(r->cat()->getPosition(), Vec2(c.doorX, 48));
    EXPECT_FALSE(r->isDischarged());

    // Sent again (the bubble is gone for kinds 2 to 4): a new layer from its start.
    if (c.bubbleScale > 0) {
        tapBubble(r);
    } else {
        r->hall()->setPositionX(c.hallX);
        carryCatTo(r, r->door(c.kind)->getPosition() + Vec2(0, -100));
    }
    layer = treatment(r);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(c.isKind(layer));
    EXPECT_FALSE(static_cast<TreatmentLayer*>(layer)->isCompleted());

    // Counted first because a layer may hold emitters of its own; one frame after the completion
    // the number has to be back at this value.
    const size_t emitters = findAllByType("ParticleSystemQuad", layer).size();
    c.complete(*this, layer);
    const uint64_t completed = Director::getInstance()->getTotalFrames();
    // The second call falls in the same frame, while the layer is still there, so the single ad
    // shows that a repeated completion counts for nothing.
    c.complete(*this, layer);
    EXPECT_EQ(adsShown(), 1);
    EXPECT_TRUE(IsTreatMentDone);
    EXPECT_FALSE(PlayExpressionSoundHospital);
    // The stars: without their plist an empty emitter that still leaves by itself.
    step(1);
    EXPECT_EQ(findAllByType("ParticleSystemQuad", layer).size(), emitters);
    EXPECT_TRUE(logged("starCollection.plist"));

    // gone stays 0 while the layer lives. The loop gives up 5 frames after the due time, so a
    // layer that stays fails the check below instead of hanging the run: for the teeth 3 s is 180
    // frames, and 178 to 182 pass.
    uint64_t gone = 0;
    while (!gone && Director::getInstance()->getTotalFrames() < completed + frames(c.removal) + 5) {
        EXPECT_FALSE(r->isDischarged()) << "the discharge waits for the layer to go";
        step(1);
        if (treatment(r) == nullptr) gone = Director::getInstance()->getTotalFrames() - completed;
    }
    EXPECT_NEAR(double(gone), frames(c.removal), 2);
    EXPECT_TRUE(r->isDischarged()) << "in the frame the layer went";
    EXPECT_EQ(r->idleList(), std::vector<std::string>{"run_normal_ani"});
    for (const std::string& slot : InjuryKind::of(c.kind)->bandageSlots) EXPECT_EQ(slotAlpha(r->cat(), slot), 1.0f);
    for (const std::string& slot : InjuryKind::of(c.kind)->ailmentSlots) EXPECT_EQ(slotAlpha(r->cat(), slot), 0.0f);
    EXPECT_FALSE(r->hintBubble()->isVisible());
    // One wait serves all four doors: within 8 s the cat is back at 512 from the tail's door, 607
    // away, as well as from the fever's, 1293 away.
    step(frames(8) + 1);
    EXPECT_EQ(r->cat()->getPosition(), Vec2(512, 48));
    EXPECT_EQ(r->idleList().size(), 65u) << "the cured idle list";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Contract, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

using MissingSkeletons = HospitalFixture;

// All kinds run in one test, so each round has to end with its reception gone before the next one
// opens. The retain keeps r readable after its parent lets it go, and the release at the end of
// the round balances it.
TEST_F(MissingSkeletons, EveryTreatmentStillOpensCompletesAndCloses) {
    CatActor::setSkeletonLoader(nullptr);
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        giveAilment(c.kind);
        HospitalRecepScreen* r = openSettled();
        r->retain();
        tapBubble(r);
        Node* layer = treatment(r);
        ASSERT_NE(layer, nullptr);
        c.complete(*this, layer);
        step(frames(c.removal) + 2);
        EXPECT_EQ(treatment(r), nullptr);
        EXPECT_TRUE(r->isDischarged());
        tapVisible(r->homeButton());
        step(frames(kByeBye) + 2);
        EXPECT_EQ(r->getParent(), nullptr);
        EXPECT_FALSE(pending(c.kind));
        r->release();
    }
    EXPECT_TRUE(logged("cat_slot_hospital_room.json"));
}

}  // namespace
