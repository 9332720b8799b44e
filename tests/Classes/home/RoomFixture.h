/*
 * Gives every room test the same start and one way to act and look. SetUp points the cat's loader
 * at a skeleton made by buildRoomCatData and stores all four needs as 50, so both are in place
 * before enter() builds a room. Tests then touch in room points, which the helpers turn into
 * screen points, and judge the result from the sound log, the cat's current clip, its slots and
 * the stored keys. The loader, the caches and the store are shared by all fixtures, so TearDown
 * takes the loader out and empties the caches.
 */
#pragma once
// A home room running as the game shows it: the game fixture, the shipped
// picture-size table (so objects hit-test at their layout sizes) and the
// cat's skeleton built in code, with the rooms' own animations added.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CatFixture.h"
#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/skeleton/SkeletonBuilder.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"

namespace room_testing {

// The bedroom's and the living room's own animations.
inline std::vector<std::string> roomAnimationNames() {
    using cat_testing::numberedNames;
    std::vector<std::string> out = {"sleep1", "sleep2", "sleeped1", "sleeped2", "sleeped_still1", "sleeped_still2",
                                    "sleeped_accidental_wakup1", "sleeped_accidental_wakup2", "injury_broken_still",
                                    "floor_injury_still2", "floor_injury_still3"};
    // These families are numbered runs of one base name, so they are appended after the names that
    // follow no single pattern.
    for (const auto& v : {numberedNames("sofa_sit_still_bored", 6), numberedNames("sofa_jump", 6),
                          numberedNames("take_picture", 4)})
        out.insert(out.end(), v.begin(), v.end());
    return out;
}

// Reference count 1, the caller's.
inline eng::SkeletonData* buildRoomCatData() {
    eng::SkeletonBuilder b;
    // The bone comes first because every slot below hangs from it.
    b.bone("root");
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    // c1 to c11 take the same numbers as "default", so the body's box, and with it where a touch
    // meets the cat, does not depend on which one is shown.
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 200, 300);
    for (const std::string& s : cat_testing::catSlotNames()) b.slot(s, "root");
    for (const std::string& a : cat_testing::catAnimationNames()) b.animation(a, cat_testing::kClipLength);
    // One length for all clips: a test that waits for a clip can count on kClipLength whatever its
    // name.
    for (const std::string& a : roomAnimationNames()) b.animation(a, cat_testing::kClipLength);
    return b.build();
}

class RoomFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        // Emptied before the loader is set, so data kept from an earlier test cannot stand in the
        // way of a fresh load.
        clearCaches();
        // The lambda keeps `this` for the counter, so it must not outlive the fixture; TearDown
        // removes it.
        CatActor::setSkeletonLoader([this](const std::string&, const std::string&) {
            ++skeletonLoads;
            eng::SkeletonData* data = buildRoomCatData();
            eng::SkeletonDataHolder* holder = eng::SkeletonDataHolder::createWithData(data);
            // Gives up the count that buildRoomCatData handed over, once the holder has been made
            // from the data.
            data->release();
            return holder;
        });
        setNeeds(50, 50, 50, 50);
    }

    void TearDown() override {
        CatActor::setSkeletonLoader(nullptr);
        // Clears a factory that a test may have set, so it does not reach the next one.
        CatActor::setReceptionFactory(nullptr);
        clearCaches();
        GameFixture::TearDown();
    }

    static void clearCaches() {
        for (CatScreen s : cat_testing::kAllScreens)
            if (eng::SkeletonCache* c = CatProfile::get(s).cache) c->clear();
    }

    // Key n takes v[n - 1]: setNeeds(10, 12, 50, 50) stores health 10 under 1 and food 12 under 2.
    static void setNeeds(int health, int food, int happiness, int sleep) {
        auto& store = eng::UserDefault::getInstance();
        const int v[] = {health, food, happiness, sleep};
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v[n - 1]);
    }
    static int need(int n) {
        return eng::UserDefault::getInstance().getIntegerForKey("progressStatusOfLavel" + std::to_string(n));
    }
    static bool key(const std::string& k) { return eng::UserDefault::getInstance().getBoolForKey(k); }
    static void setKey(const std::string& k, bool v) { eng::UserDefault::getInstance().setBoolForKey(k, v); }
    static int flushes() { return eng::UserDefault::getInstance().getFlushCount(); }

    // Runs the scene and returns its room layer.
    template <class Room>
    Room* enter() {
        runScene(Room::createScene());
        Room* room = testing_support::findFirst<Room>();
        // A null room is reported but still returned, so the caller must stop by itself before
        // using it.
        EXPECT_NE(room, nullptr);
        return room;
    }

    // Touches at room points: the room is drawn narrowed, so a room point is
    // not the screen point of the same numbers.
    eng::Vec2 onScreen(const eng::Node* room, const eng::Vec2& p) const { return room->convertToWorldSpace(p); }
    void tapRoom(const eng::Node* room, const eng::Vec2& p) {
        const eng::Vec2 s = onScreen(room, p);
        tap(s.x, s.y);
    }
    void dragRoom(const eng::Node* room, const eng::Vec2& a, const eng::Vec2& b, int steps = 5) {
        drag(onScreen(room, a), onScreen(room, b), steps);
    }
    // The centre of a child's box, in the room.
    static eng::Vec2 centreOf(const eng::Node* node) {
        // The box is in the parent's space, so the result is a room point only for a direct child
        // of the room.
        const eng::Rect box = node->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }

    // Sound effects started (file names), in order, from the n-th sound call on.
    std::vector<std::string> effectsSince(size_t from = 0) const {
        std::vector<std::string> out;
        const std::string head = "effect play ";
        const auto all = sounds();
        // `from` counts every sound call, not just effects; past the end it gives an empty list.
        // In "effect play btn.mp3 0" the name starts at 12 and the next space is at 19, so 7
        // characters are kept. With no such space the name runs to the end.
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind(head, 0) == 0)
                out.push_back(all[i].substr(head.size(), all[i].find(' ', head.size()) - head.size()));
        return out;
    }
    std::vector<std::string> musicSince(size_t from = 0) const {
        std::vector<std::string> out;
        const auto all = sounds();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("music", 0) == 0) out.push_back(all[i]);
        return out;
    }
    bool played(const std::string& file, size_t from = 0) const {
        for (const std::string& e : effectsSince(from))
            if (e == file) return true;
        return false;
    }

    static std::string current(eng::SkeletonAnimation* cat) {
        eng::TrackEntry* e = cat ? cat->getCurrent(0) : nullptr;
        return e && e->getAnimation() ? e->getAnimation()->getName() : "";
    }
    // The cat must not be null. -1 lies outside the range of an alpha, so an absent slot is told
    // from one that is fully transparent.
    static float slotAlpha(eng::SkeletonAnimation* cat, const std::string& slot) {
        eng::Slot* s = cat->findSlot(slot);
        return s ? s->getColor().a : -1.0f;
    }

    // Counts runs of the loader, not cats: a room served from a cache leaves it as it was.
    int skeletonLoads = 0;
};

}  // namespace room_testing
