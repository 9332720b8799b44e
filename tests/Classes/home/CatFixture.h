/*
 * Sets up a cat that can be tested without a real screen or real skeleton files. The name lists
 * feed a builder that makes the skeleton in code, and the fixture installs a loader that hands it
 * to the cat in place of a file. A test may change the needs, clip lengths or left-out animations,
 * then calls make() and steps frames, reading the result from the animation track, the slot
 * colours and the recorded sounds. The loader and the skeleton caches outlive a single cat, so
 * they are reset around each test.
 */
#pragma once
// A cat on a stand-in screen, with a skeleton built in code: every slot and
// animation the cat asks for, each animation of a known length, and a body
// 200 x 300 standing on the cat's position.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/UserDefault.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"

namespace cat_testing {

// Its per-frame update is the cat's walk step, as on the real screens.
class CatScreenStub : public eng::Layer {
public:
    CREATE_FUNC(CatScreenStub);
    void update(float) override {
        // The pointer is null before make() and after the cat is released, and a frame may run at
        // either time.
        if (actor) actor->WalkStep();
    }
    // Not owned: the fixture holds the cat, sets this in make() and clears it before the cat is
    // destroyed.
    CatActor* actor = nullptr;
};

constexpr float kClipLength = 0.25f;  // 15 frames

// Counts from 1 and includes the last number: "slap" with 3 gives slap1, slap2 and slap3. A last
// of 0 gives an empty list.
inline std::vector<std::string> numberedNames(const std::string& stem, int last) {
    std::vector<std::string> out;
    for (int i = 1; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

inline std::vector<std::string> catSlotNames() {
    std::vector<std::string> out;
    for (int n = 1; n <= 30; ++n)
        for (const char* s : {"cloth/dre_sl_ba_", "cloth/dress_", "cloth/dre_sl_fro_"}) out.push_back(s + std::to_string(n));
    // Pupils come in pairs, so n = 7 adds cat/c_pupil_7_l and cat/c_pupil_7_r.
    for (int n = 1; n <= 10; ++n)
        for (const char* side : {"_l", "_r"}) out.push_back("cat/c_pupil_" + std::to_string(n) + side);
    for (int n = 1; n <= 5; ++n) out.push_back("other/phone_" + std::to_string(n) + "_off");
    for (const char* s :
         {"other/head_dentist", "other/tail_tail_hurt", "other/tail_broken_body", "other/body_broken_body",
          "other/head_broken_body", "other/arm_right_fever", "other/tail_fever", "other/leg_left_fever",
          "other/body_fever", "other/leg_right_fever", "other/head_fever", "other/arm_left_fever",
          "other/arm_right_dirt", "other/tail_dirt", "other/leg_left_dirt", "other/body_dirt",
          "other/leg_right_dirt", "other/head_dirt", "other/arm_left_dirt", "other/bandage", "other/head_bandage",
          "other/body_bandage", "other/tail_bandage", "other/ear_right_bandage"})
        out.push_back(s);
    return out;
}

inline std::vector<std::string> catAnimationNames() {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& v) { out.insert(out.end(), v.begin(), v.end()); };
    add(numberedNames("still", 12));
    add({"still_bored1", "still_bored2", "sit_in_floor_bored", "meditation"});
    add(numberedNames("mobile", 4));
    add(numberedNames("fart", 3));
    add(numberedNames("toilet_still", 4));
    add(numberedNames("hungry", 3));
    add({"food_still1", "food_still2"});
    add(numberedNames("injury", 4));
    add({"injury_still", "run_normal_ani", "run_bored_ani", "run_toilet_hungry_ani"});
    add({"cat_pick", "toilet_cat_pick1", "toilet_cat_pick2", "sleep_cat_pick", "sofa_cat_pick", "slap_hit"});
    add(numberedNames("slap", 5));
    add(numberedNames("angry", 6));
    add(numberedNames("exited", 12));
    add(numberedNames("dance", 6));
    return out;
}

// Reference count 1, the caller's. `lengths` overrides kClipLength by name;
// `without` leaves animations out.
inline eng::SkeletonData* buildCatData(const std::map<std::string, float>& lengths = {},
                                       const std::vector<std::string>& without = {}) {
    eng::SkeletonBuilder b;
    b.bone("root");
    // The picture is 200 x 300 with its middle 150 above the root, so it reaches from 0 to 300 in
    // height and 100 to either side.
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    // The same box under every name from c1 to c11, so that touch points stay valid whichever of
    // them the cat wears.
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 200, 300);
    // These slots get a name but no picture: they can be found and coloured without changing the
    // cat's box.
    for (const std::string& s : catSlotNames()) b.slot(s, "root");
    for (const std::string& a : catAnimationNames()) {
        // Checked before the lengths, so a name given in both is left out. A name in lengths that
        // is not in the list above has no effect.
        if (std::find(without.begin(), without.end(), a) != without.end()) continue;
        auto it = lengths.find(a);
        b.animation(a, it == lengths.end() ? kClipLength : it->second);
    }
    return b.build();
}

// clearCaches walks this list, so a screen missing from it would carry its cached skeleton from
// one test into the next.
inline const CatScreen kAllScreens[] = {CatScreen::BathRoom, CatScreen::BedRoom, CatScreen::Kitchen,
                                        CatScreen::LivingRoom, CatScreen::TownMap};

inline const char* screenName(CatScreen s) {
    switch (s) {
        case CatScreen::BathRoom: return "bathroom";
        case CatScreen::BedRoom: return "bedroom";
        case CatScreen::Kitchen: return "kitchen";
        case CatScreen::LivingRoom: return "living room";
        case CatScreen::TownMap: return "town map";
    }
    // Reached only by a value outside the five cases. With no default in the switch, a compiler
    // can warn when a new screen is not handled.
    return "?";
}

class CatFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetGameGlobals();
        clearCaches();
        // Reads lengths and without at the moment of loading, so a test has to fill them before
        // the make() that loads. It holds a pointer to this fixture, which is why TearDown must
        // take it out again.
        CatActor::setSkeletonLoader([this](const std::string& json, const std::string&) {
            ++loads;
            lastJson = json;
            eng::SkeletonData* data = buildCatData(lengths, without);
            eng::SkeletonDataHolder* holder = eng::SkeletonDataHolder::createWithData(data);
            // Gives back the one reference that buildCatData leaves with its caller.
            data->release();
            return holder;
        });
        // Needs the rules leave alone unless a test says otherwise.
        setNeeds(50, 50, 50, 50);
        // Has to come first, because freshScreen adds its layer to the running scene.
        runEmptyScene();
        freshScreen();
    }

    void TearDown() override {
        // The cat and its screen go first, while the caches and the engine they were built on
        // still exist.
        releaseScreen();
        CatActor::setSkeletonLoader(nullptr);
        CatActor::setReceptionFactory(nullptr);
        clearCaches();
        EngineFixture::TearDown();
    }

    static void clearCaches() {
        for (CatScreen s : kAllScreens)
            if (eng::SkeletonCache* c = CatProfile::get(s).cache) c->clear();
    }

    // A new stand-in screen in the running scene (the old cat goes first).
    void freshScreen() {
        releaseScreen();
        screen = CatScreenStub::create();
        screen->retain();  // a bubble tap may replace the scene under the test
        eng::Director::getInstance()->getRunningScene()->addChild(screen);
    }

    void releaseScreen() {
        // Makes a second call harmless, and also the first one, from SetUp, when there is no
        // screen yet.
        if (!screen) return;
        // Cleared before the cat is destroyed, so that the screen is never left with a pointer to
        // a dead cat. The cat in turn goes before the screen it was given.
        screen->actor = nullptr;
        actor.reset();
        // A test may have replaced the scene and so already taken the screen out of it. The
        // release that follows matches the retain in freshScreen.
        if (screen->getParent()) screen->removeFromParent();
        screen->release();
        screen = nullptr;
    }

    // Built and idling, as a screen's build leaves it; nothing stepped yet.
    CatActor& make(CatScreen s, CatHooks hooks = {}) {
        // A second call on the same screen builds the new cat before the old one is destroyed.
        // Call freshScreen first when the two must not overlap.
        actor = std::make_unique<CatActor>(screen, nullptr, CatProfile::get(s), std::move(hooks));
        screen->actor = actor.get();
        actor->Build();
        actor->StartIdle();
        return *actor;
    }

    void setNeeds(int health, int food, int happiness, int sleep) {
        auto& store = eng::UserDefault::getInstance();
        const int v[] = {health, food, happiness, sleep};
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v[n - 1]);
    }

    static void setSleeping(bool on) { eng::UserDefault::getInstance().setBoolForKey("IsCatSleeping", on); }

    // Track 0: the current animation, then those queued behind it.
    std::vector<std::string> track() const {
        std::vector<std::string> out;
        // Walks from the playing entry along the queue, so the first name equals current() and an
        // empty track gives an empty list.
        for (eng::TrackEntry* e = actor->cat->getCurrent(0); e; e = e->getNext())
            out.push_back(e->getAnimation()->getName());
        return out;
    }
    std::string current() const {
        eng::TrackEntry* e = actor->cat->getCurrent(0);
        return e ? e->getAnimation()->getName() : "";
    }

    float slotAlpha(const std::string& slot) const {
        eng::Slot* s = actor->cat->findSlot(slot);
        // A colour's alpha is never negative, so -1 tells a slot that does not exist from one that
        // is fully transparent.
        return s ? s->getColor().a : -1.0f;
    }

    // Sound effects started (file names), in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        const std::string head = "effect play ";
        for (const std::string& c : sounds())
            if (c.rfind(head, 0) == 0) out.push_back(c.substr(head.size(), c.find(' ', head.size()) - head.size()));
        return out;
    }
    int timesPlayed(const std::string& file) const {
        auto all = effectsPlayed();
        return int(std::count(all.begin(), all.end(), file));
    }

    // Steps until the predicate holds; the number of frames it took (max + 1 when never).
    int stepUntil(const std::function<bool()>& done, int max = 600) {
        // Steps before it looks, so a condition that already holds still costs a frame and returns
        // 1. With the default limit, 601 means that it never held.
        for (int i = 1; i <= max; ++i) {
            step(1);
            if (done()) return i;
        }
        return max + 1;
    }

    CatScreenStub* screen = nullptr;
    std::unique_ptr<CatActor> actor;
    // Counts the loader's calls, so a test can tell a fresh load from a skeleton that was reused.
    int loads = 0;
    std::string lastJson;
    std::map<std::string, float> lengths;
    std::vector<std::string> without;
};

}  // namespace cat_testing
