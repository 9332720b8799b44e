// Animation tracks: set/add/clear, queue timing, posing by several tracks,
// what a replaced animation leaves behind, and slot colours set by code.
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBuilder.h"

using namespace eng;

namespace {

const Color4F kRed(1, 0, 0, 1);

// The returned data belongs to the caller, who releases it. The clips are chosen to key different
// things: of these only angry1 keys the eye's colour, only blink its attachment and only walk the
// root, which lets the tests tell what a replaced clip leaves behind.
SkeletonData* makeData() {
    SkeletonBuilder b;
    b.bone("root").bone("head", "root", 0, 50);
    b.slot("body", "root", "body").slot("eye", "head", "eye");
    b.region("default", "body", "body", 0, 20, 80, 40).region("default", "eye", "eye", 0, 0, 8, 8);
    b.animation("still1", 1.0f).rotate("head", {{0, 0}, {1.0f, 10}});
    b.animation("angry1", 0.5f).rotate("head", {{0, 0}, {0.5f, 90}}).color("eye", {{0, kRed}});
    b.animation("walk", 0.4f).translate("root", {{0, {0, 0}}, {0.4f, {20, 0}}});
    // A single key holds its value for the whole clip, so the head stands at 30 at any time.
    b.animation("tilt", 1.0f).rotate("head", {{0, 30}});
    b.animation("blink", 0.2f).attachment("eye", {{0, ""}});
    return b.build();
}

struct Rig {
    Rig() : data(makeData()), skeleton(data) {}
    ~Rig() { data->release(); }
    AnimationClip* anim(const char* name) { return data->findAnimation(name); }
    // The order matters: update moves time and the queue on, apply writes the local pose of the
    // tracks, and the world transforms are then worked out from that pose. A step of 0 poses the
    // skeleton without moving time.
    void step(float dt) {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    // Declared before skeleton, since members are initialised in this order and the skeleton is
    // built from the data.
    SkeletonData* data;
    Skeleton skeleton;
    AnimationState state;
};

// These small types are the script of a table row: each is one call on the state or one stretch of
// time, and a row runs them in the order given.
struct Set { int track; const char* name; bool loop; };
struct Add { int track; const char* name; bool loop; float delay; };
struct Step { float dt; };
struct Frames { int count; };  // steps of 1/60 s, as the frame loop passes them (a float)
struct ClearAll {};
struct Clear { int track; };
using Op = std::variant<Set, Add, Step, Frames, ClearAll, Clear>;

struct TrackCase {
    const char* label;
    std::vector<Op> ops;
    const char* current;   // track 0's current animation, "" = empty
    const char* queued;    // the entry behind it, "" = none
    // Time since the entry began, not wrapped at the end of a loop: walk lasts 0.4 s, yet reads
    // 1.0 after looping for a second.
    float trackTime;
};

// Start times follow from the clip lengths. With a delay of 0.2 behind walk the next entry starts
// at 0.4 + 0.2 = 0.6, so at 0.65 it has run for 0.05. Added at 0.5 to a looping walk, it waits for
// the second loop to end at 0.8 and at 0.85 has also run for 0.05. In the queue of three, one step
// of 1.0 passes 0.4 and 0.5 and leaves 0.1 for the last.
const TrackCase kTrackCases[] = {
    {"set on an empty track", {Set{0, "walk", false}}, "walk", "", 0},
    {"add on an empty track starts at once", {Add{0, "walk", false, 0}}, "walk", "", 0},
    {"add on an empty track with a delay starts at once", {Add{0, "walk", false, 0.3f}}, "walk", "", 0},
    {"add after a non-looping entry waits for its end",
     {Set{0, "angry1", false}, Add{0, "walk", false, 0}, Step{0.3f}}, "angry1", "walk", 0.3f},
    {"the queued entry takes over at the end with the overshoot",
     {Set{0, "angry1", false}, Add{0, "walk", false, 0}, Step{0.3f}, Step{0.3f}}, "walk", "", 0.1f},
    {"a delay counts from the end",
     {Set{0, "walk", false}, Add{0, "angry1", false, 0.2f}, Step{0.5f}}, "walk", "angry1", 0.5f},
    {"a delayed entry starts after the delay",
     {Set{0, "walk", false}, Add{0, "angry1", false, 0.2f}, Step{0.5f}, Step{0.15f}}, "angry1", "", 0.05f},
    {"after a looping entry: waits for the loop in progress",
     {Set{0, "walk", true}, Step{0.5f}, Add{0, "angry1", false, 0}, Step{0.25f}}, "walk", "angry1", 0.75f},
    {"after a looping entry: starts when that loop ends",
     {Set{0, "walk", true}, Step{0.5f}, Add{0, "angry1", false, 0}, Step{0.25f}, Step{0.1f}}, "angry1", "", 0.05f},
    {"a looping entry keeps looping with nothing queued", {Set{0, "walk", true}, Step{1.0f}}, "walk", "", 1.0f},
    {"a finished non-looping entry stays current", {Set{0, "walk", false}, Step{1.0f}}, "walk", "", 1.0f},
    {"added behind a finished entry: starts from now",
     {Set{0, "walk", false}, Step{1.0f}, Add{0, "angry1", false, 0}, Step{0.1f}}, "angry1", "", 0.1f},
    {"set replaces and clears the queue",
     {Set{0, "angry1", false}, Add{0, "walk", false, 0}, Set{0, "still1", true}}, "still1", "", 0},
    {"set restarts the same animation at 0",
     {Set{0, "walk", true}, Step{0.25f}, Set{0, "walk", true}}, "walk", "", 0},
    {"frame by frame: the queued entry takes over on the 60th frame of a 1 s entry",
     {Set{0, "still1", false}, Add{0, "walk", true, 0}, Frames{60}}, "walk", "", 0},
    {"frame by frame: one frame earlier it still waits",
     {Set{0, "still1", false}, Add{0, "walk", true, 0}, Frames{59}}, "still1", "walk", 59 / 60.f},
    {"frame by frame: after a 1 s loop, on its 60th frame",
     {Set{0, "still1", true}, Add{0, "angry1", false, 0}, Frames{60}}, "angry1", "", 0},
    {"a queue of three in one long step",
     {Set{0, "walk", false}, Add{0, "angry1", false, 0}, Add{0, "still1", true, 0}, Step{1.0f}}, "still1", "", 0.1f},
    {"clearTracks empties current and queue", {Set{0, "walk", false}, Add{0, "angry1", false, 0}, ClearAll{}}, "", "", 0},
    {"clear then add starts at once", {Set{0, "walk", false}, Clear{0}, Add{0, "angry1", false, 0}}, "angry1", "", 0},
    {"clearing track 1 leaves track 0", {Set{0, "walk", true}, Set{1, "tilt", true}, Clear{1}}, "walk", "", 0},
};

class TrackTable : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackTable, CurrentQueuedAndTime) {
    const TrackCase& c = GetParam();
    Rig rig;
    for (const Op& op : c.ops) {
        // get_if gives null for any other kind of operation, so exactly one branch runs for each
        // entry of the script.
        if (auto* s = std::get_if<Set>(&op)) {
            ASSERT_NE(rig.state.setAnimation(s->track, rig.anim(s->name), s->loop), nullptr);
        } else if (auto* a = std::get_if<Add>(&op)) {
            ASSERT_NE(rig.state.addAnimation(a->track, rig.anim(a->name), a->loop, a->delay), nullptr);
        } else if (auto* st = std::get_if<Step>(&op)) {
            rig.step(st->dt);
        } else if (auto* f = std::get_if<Frames>(&op)) {
            // Sixty of these floats need not add up to exactly 1, and the queued entry must still
            // take over on the 60th frame.
            for (int i = 0; i < f->count; ++i) rig.step(1.0f / 60);
        } else if (std::holds_alternative<ClearAll>(op)) {
            rig.state.clearTracks();
        } else if (auto* cl = std::get_if<Clear>(&op)) {
            rig.state.clearTrack(cl->track);
        }
    }
    // Only track 0 is compared; rows that use track 1 check that it leaves track 0 alone.
    TrackEntry* cur = rig.state.getCurrent(0);
    if (std::string(c.current).empty()) {
        EXPECT_EQ(cur, nullptr);
        // With no current entry there is no time or successor to look at.
        return;
    }
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->getAnimation()->getName(), c.current);
    // Repeated float steps leave small rounding errors, so the time is compared with a tolerance.
    EXPECT_NEAR(cur->getTrackTime(), c.trackTime, 1e-4f);
    // However the entry became current, its end must be the length of its own clip.
    EXPECT_FLOAT_EQ(cur->getAnimationEnd(), rig.anim(c.current)->getDuration());
    if (std::string(c.queued).empty()) {
        EXPECT_EQ(cur->getNext(), nullptr);
    } else {
        ASSERT_NE(cur->getNext(), nullptr);
        EXPECT_EQ(cur->getNext()->getAnimation()->getName(), c.queued);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackTable, ::testing::ValuesIn(kTrackCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // everything else in the label turns into an underscore. Labels must
                             // still differ after that, as names have to be unique.
                             std::string n;
                             // The cast keeps the argument from being negative, for which isalnum
                             // is undefined.
                             for (const char* p = info.param.label; *p; ++p) n += std::isalnum(uint8_t(*p)) ? *p : '_';
                             return n;
                         });

TEST(AnimationPose, SetupPoseThenTracksAppliedInOrder) {
    Rig rig;
    Bone* head = rig.skeleton.findBone("head");
    // Before any animation the bones show the set-up pose: the head is unturned and 50 above the
    // root.
    EXPECT_FLOAT_EQ(head->rotation, 0);
    EXPECT_FLOAT_EQ(head->worldY, 50);

    rig.state.setAnimation(0, rig.anim("angry1"), false);
    rig.step(0);  // posed at time 0
    EXPECT_FLOAT_EQ(head->rotation, 0);
    rig.step(0.25f);
    // Halfway through angry1's 0.5 s the head is halfway to 90.
    EXPECT_NEAR(head->rotation, 45, 1e-3f);

    // Track 1 keys the head too and wins; track 0 still moves the rest.
    rig.state.setAnimation(1, rig.anim("tilt"), true);
    rig.state.setAnimation(0, rig.anim("walk"), true);
    // Halfway through walk's 0.4 s the root has moved 10 of its 20 units.
    rig.step(0.2f);
    EXPECT_NEAR(head->rotation, 30, 1e-3f);
    EXPECT_NEAR(rig.skeleton.findBone("root")->x, 10, 1e-3f);
    EXPECT_NEAR(head->worldX, 10, 1e-3f);  // child follows its parent
}

TEST(AnimationPose, ReplacedAnimationResetsWhatOnlyItKeyed) {
    Rig rig;
    Bone* head = rig.skeleton.findBone("head");
    rig.state.setAnimation(0, rig.anim("angry1"), false);
    rig.step(0.5f);
    EXPECT_NEAR(head->rotation, 90, 1e-3f);
    // walk does not key the head: it goes back to the set-up pose.
    rig.state.setAnimation(0, rig.anim("walk"), false);
    // A step of 0 applies walk at its start, so the head's return comes from the replacement and
    // not from time passing.
    rig.step(0);
    EXPECT_FLOAT_EQ(head->rotation, 0);

    // Clearing keeps the last pose.
    rig.step(0.2f);
    // The root stands at 10 when the tracks are cleared. The following step has nothing to apply
    // and must not take it back to the set-up pose.
    rig.state.clearTracks();
    rig.step(0.1f);
    EXPECT_NEAR(rig.skeleton.findBone("root")->x, 10, 1e-3f);

    // Attachments hidden by an animation come back when it is replaced.
    rig.state.setAnimation(0, rig.anim("blink"), false);
    rig.step(0);
    EXPECT_EQ(rig.skeleton.findSlot("eye")->getAttachment(), nullptr);
    rig.state.setAnimation(0, rig.anim("walk"), false);
    rig.step(0);
    // walk has no key for the attachment, so its return shows that the replaced clip's change was
    // undone.
    EXPECT_NE(rig.skeleton.findSlot("eye")->getAttachment(), nullptr);
}

TEST(AnimationPose, SlotColourSetByCodePersists) {
    Rig rig;
    Slot* eye = rig.skeleton.findSlot("eye");
    // getColor() gives the colour that code sets, while getAppliedColor() is what is shown after
    // the tracks have been applied. The test follows the two apart.
    eye->getColor().a = 0;
    rig.state.setAnimation(0, rig.anim("walk"), true);
    rig.step(0.1f);
    EXPECT_FLOAT_EQ(eye->getAppliedColor().a, 0);

    // An animation keying the colour shows its own while it plays...
    rig.state.setAnimation(0, rig.anim("angry1"), false);
    rig.step(0.1f);
    // The keyed colour replaces the code's colour completely, alpha included, so the eye is
    // visible although code has set its alpha to 0.
    EXPECT_EQ(eye->getAppliedColor(), kRed);
    // ...and the code's colour returns when it is replaced.
    rig.state.setAnimation(0, rig.anim("still1"), true);
    rig.step(0.1f);
    EXPECT_FLOAT_EQ(eye->getAppliedColor().a, 0);

    // still1 has turned the head by 10 * 0.1 = 1 degree by now, so the last check can see the
    // bones being reset. The colour set by code is not part of that reset.
    rig.skeleton.setToSetupPose();
    rig.skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(eye->getAppliedColor().a, 0);
    EXPECT_FLOAT_EQ(rig.skeleton.findBone("head")->rotation, 0);
}

TEST(AnimationState, ListenersRunAfterTheChange) {
    Rig rig;
    // Both listeners write to this one list, so it records the order of the events across them.
    std::vector<std::string> seen;
    rig.state.setCompleteListener([&](TrackEntry* e) {
        // Recorded before the track is changed, because that change brings on walk's end event,
        // which must come second in the list. The loop check keeps the looping walk further down
        // from being replaced.
        seen.push_back("complete " + e->getAnimation()->getName());
        // Changing tracks from inside a listener is safe.
        if (!e->getLoop()) rig.state.setAnimation(0, rig.anim("still1"), false);
    });
    rig.state.setEndListener([&](TrackEntry* e) { seen.push_back("end " + e->getAnimation()->getName()); });
    rig.state.setAnimation(0, rig.anim("walk"), false);
    // walk lasts 0.4 s, so nothing has happened at 0.3; the next step reaches 0.5 and completes
    // it.
    rig.step(0.3f);
    EXPECT_TRUE(seen.empty());
    rig.step(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"complete walk", "end walk"}));
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation()->getName(), "still1");

    seen.clear();
    // Replacing still1 ends it without a complete event, as it had not played through.
    rig.state.setAnimation(0, rig.anim("walk"), true);
    // 0.9 / 0.4 = 2.25, so the step passes the ends of two loops.
    rig.step(0.9f);  // two loops in one step: one complete event
    EXPECT_EQ(seen, (std::vector<std::string>{"end still1", "complete walk"}));
}

}  // namespace
