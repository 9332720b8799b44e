#pragma once
// The bathroom as the player meets it: the wide-screen globals, the game's
// own picture-size table (so boxes hit as on the device), and a cat skeleton
// built in code with every animation the room plays. The cat stands 200 x 300
// on its position: x 400..600, y 48..348 in the room at the start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CatFixture.h"
#include "GameFixture.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/TextureCache.h"

#include "core/GameGlobals.h"
#include "home/BathRoom.h"
#include "home/CatActor.h"

namespace bath_testing {

// The room's own animations, with the lengths the tests count on.
inline std::map<std::string, float> bathAnimations() {
    return {{"toilet_sit1", 1.0f},          {"toilet_sit2", 1.5f},
            {"toilet_sit3", 2.0f},          {"toilet_sit_happy1", 0.5f},
            {"toilet_sit_happy2", 0.5f},    {"bathroom_shower1", 0.5f},
            {"bathroom_shower4", 0.5f},     {"bathroom_shower_towel9", 1.0f},
            {"bathroom_shower_towel_floor", 1.0f}, {"formula_eat_100%", 0.5f},
            {"formula_eat_-50%", 0.5f}};
}

inline eng::SkeletonData* buildBathCat() {
    eng::SkeletonBuilder b;
    b.bone("root");
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 200, 300);
    for (const std::string& s : cat_testing::catSlotNames()) b.slot(s, "root");
    for (const std::string& a : cat_testing::catAnimationNames()) b.animation(a, cat_testing::kClipLength);
    for (const auto& [name, length] : bathAnimations()) b.animation(name, length);
    return b.build();
}

class BathRoomFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        eng::PictureSizes::getInstance().reset();
        CatActor::setSkeletonLoader([this](const std::string& json, const std::string&) {
            lastJson = json;
            eng::SkeletonData* data = buildBathCat();
            eng::SkeletonDataHolder* holder = eng::SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
        setNeeds(50, 50, 50, 50);
    }

    void TearDown() override {
        CatActor::setSkeletonLoader(nullptr);
        GameFixture::TearDown();
    }

    // A new bathroom as the running scene, one frame applied.
    BathRoom* enter() {
        runScene(BathRoom::createScene());
        room = testing_support::findFirst<BathRoom>();
        return room;
    }

    void setNeeds(int health, int food, int happiness, int sleep) {
        auto& store = eng::UserDefault::getInstance();
        const int v[] = {health, food, happiness, sleep};
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v[n - 1]);
        store.flush();
    }
    static int need(int n) {
        return eng::UserDefault::getInstance().getIntegerForKey("progressStatusOfLavel" + std::to_string(n));
    }
    static void setSleeping(bool on) { eng::UserDefault::getInstance().setBoolForKey("IsCatSleeping", on); }

    // A point of the room (before its wide-screen squeeze) in design points.
    eng::Vec2 world(const eng::Vec2& roomPoint) const { return room->convertToWorldSpace(roomPoint); }
    void tapRoom(const eng::Vec2& p) {
        const eng::Vec2 w = world(p);
        tap(w.x, w.y);
    }
    void downRoom(const eng::Vec2& p) {
        const eng::Vec2 w = world(p);
        touchDown(w.x, w.y);
        step(1);
    }
    void moveRoom(const eng::Vec2& p) {
        const eng::Vec2 w = world(p);
        touchMove(w.x, w.y);
        step(1);
    }
    void upRoom(const eng::Vec2& p) {
        const eng::Vec2 w = world(p);
        touchUp(w.x, w.y);
        step(1);
    }
    // The centre of a node of the room, in the room.
    eng::Vec2 centreOf(const eng::Node* node) const { return room->convertToNodeSpace(testing_support::worldCentre(node)); }

    std::string current() const {
        eng::TrackEntry* e = room->cat->getCurrent(0);
        return e && e->getAnimation() ? e->getAnimation()->getName() : "";
    }
    int timesPlayed(const std::string& file) const {
        int n = 0;
        for (const std::string& c : sounds())
            if (c.rfind("effect play " + file + " ", 0) == 0 || c == "effect play " + file) ++n;
        return n;
    }
    // Each reaction is heard as it starts and once more as the idle chain
    // voices it in the next frame (unless the voice is muted).
    int reactionSoundsPlayed() const {
        int n = 0;
        for (const std::string& c : sounds())
            if (c.rfind("effect play exited", 0) == 0 || c.rfind("effect play angry", 0) == 0) ++n;
        return n;
    }

    BathRoom* room = nullptr;
    std::string lastJson;
};

}  // namespace bath_testing
