#pragma once
// The kitchen running as the game shows it, with the game's picture-size
// table (so boxes are those of the device) and a cat skeleton built in code
// that has every slot and animation the kitchen asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CatFixture.h"
#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/TextureCache.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "home/CatProfile.h"
#include "home/KitchenRoom.h"

namespace kitchen_testing {

// The kitchen's own reactions, besides what every cat has.
inline std::vector<std::string> kitchenAnimations() {
    return {"food_eat1", "food_gastro", "food_eat_bad", "dustbin_ani"};
}

// Reference count 1, the caller's.
inline eng::SkeletonData* buildKitchenCat(const std::map<std::string, float>& lengths) {
    eng::SkeletonBuilder b;
    b.bone("root");
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 200, 300);
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 200, 300);
    for (const std::string& s : cat_testing::catSlotNames()) b.slot(s, "root");
    std::vector<std::string> names = cat_testing::catAnimationNames();
    for (const std::string& a : kitchenAnimations()) names.push_back(a);
    for (const std::string& a : names) {
        auto it = lengths.find(a);
        b.animation(a, it == lengths.end() ? cat_testing::kClipLength : it->second);
    }
    return b.build();
}

class KitchenFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& files = eng::FileUtils::getInstance();
        files.setSearchPaths({ZB_FIXTURES, std::string(ZB_FIXTURES) + "/../../assets"});
        eng::PictureSizes::getInstance().reload();
        clearCache();
        CatActor::setSkeletonLoader([this](const std::string&, const std::string&) {
            eng::SkeletonData* data = buildKitchenCat(lengths);
            eng::SkeletonDataHolder* holder = eng::SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
        setNeeds(50, 50, 50, 50);
    }

    void TearDown() override {
        CatActor::setSkeletonLoader(nullptr);
        clearCache();
        GameFixture::TearDown();
    }

    static void clearCache() {
        if (eng::SkeletonCache* c = CatProfile::Kitchen().cache) c->clear();
    }

    // Builds and shows a new kitchen (one frame run); the room and its cat.
    KitchenRoom* enter() {
        runScene(KitchenRoom::createScene());
        room = testing_support::findFirst<KitchenRoom>();
        return room;
    }

    CatActor& cat() const { return *room->roomCat(); }
    eng::SkeletonAnimation* catNode() const { return room->roomCat()->cat; }

    static void setNeeds(int health, int food, int happiness, int sleep) {
        auto& store = eng::UserDefault::getInstance();
        const int v[] = {health, food, happiness, sleep};
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v[n - 1]);
    }
    static int need(int n) {
        return eng::UserDefault::getInstance().getIntegerForKey("progressStatusOfLavel" + std::to_string(n));
    }
    static void setSleeping(bool on) { eng::UserDefault::getInstance().setBoolForKey("IsCatSleeping", on); }

    // Owns `count` of each food, with its row of values.
    static void own(int food, int count, std::vector<int> values = {0, 0, 5}) {
        foodCounter[food] = count;
        for (size_t c = 0; c < values.size(); ++c) foodValue[food][c] = values[c];
    }

    // A point of the room's own space, where the finger has to go.
    eng::Vec2 world(const eng::Vec2& roomPoint) const { return room->convertToWorldSpace(roomPoint); }
    void tapRoom(const eng::Vec2& roomPoint) {
        const eng::Vec2 p = world(roomPoint);
        tap(p.x, p.y);
    }
    void dragRoom(const eng::Vec2& from, const eng::Vec2& to, int steps = 5) { drag(world(from), world(to), steps); }
    // Lets the tables and buttons finish their 0.3 s moves.
    void settle() { step(30); }

    void openFridge() {
        tapRoom(room->fridgeDoor->getPosition());
        settle();
    }

    std::string current() const {
        eng::TrackEntry* e = catNode()->getCurrent(0);
        return e ? e->getAnimation()->getName() : "";
    }
    std::vector<std::string> track() const {
        std::vector<std::string> out;
        for (eng::TrackEntry* e = catNode()->getCurrent(0); e; e = e->getNext())
            out.push_back(e->getAnimation()->getName());
        return out;
    }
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
    // Sound effects started since `from` effects had been played.
    std::vector<std::string> effectsSince(size_t from) const {
        auto all = effectsPlayed();
        return std::vector<std::string>(all.begin() + long(std::min(from, all.size())), all.end());
    }

    KitchenRoom* room = nullptr;
    std::map<std::string, float> lengths;
};

}  // namespace kitchen_testing
