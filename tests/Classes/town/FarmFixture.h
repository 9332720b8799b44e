#pragma once
// The farm and the object dispatch on the real town map, built from the
// plots the test stored. Pictures take their sizes from the game's own
// table, so hit tests meet the layout the player sees.
#include <cstdio>
#include <string>

#include "GameFixture.h"
#include "engine/core/Scene.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "town/FarmShop.h"
#include "town/LavelScreen.h"

namespace testing_support {

class FarmFixture : public GameFixture {
protected:
    static constexpr int64_t kNow = 1767225600;  // the fixture's clock: 2026-01-01 00:00:00 UTC

    void SetUp() override {
        GameFixture::SetUp();
        eng::FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        eng::PictureSizes::getInstance().reset();
    }

    // Keys as the store spells them, built here so a misspelt builder in the
    // game shows.
    static std::string key(const char* pattern, int n) {
        char text[64];
        std::snprintf(text, sizeof text, pattern, n);
        return text;
    }
    static eng::UserDefault& store() { return eng::UserDefault::getInstance(); }

    // A plot as the store may hold it.
    static void storePlot(int plot, bool seeded, int kind, bool ripe, double ripeAt) {
        store().setBoolForKey(key("isSeedsInFarmNo%d", plot), seeded);
        store().setIntegerForKey(key("whichFriutInFarm%d", plot), kind);
        store().setBoolForKey(key("isFarmGrow%d", plot), ripe);
        store().setDoubleForKey(key("TimeOfFarm%d", plot), ripeAt);
        store().flush();
    }
    static void setCoins(int coins) {
        store().setIntegerForKey("TotaleCoins", coins);
        store().flush();
    }
    static void setSleep(int sleep) {
        store().setIntegerForKey("progressStatusOfLavel4", sleep);
        store().flush();
    }

    // Runs the map; its build restores the farm from the store. Without
    // `restore` the plots' checks and pictures are set afresh by the test.
    LavelScreen* buildMap(bool restore = true) {
        runScene(LavelScreen::createScene());
        map = findFirst<LavelScreen>();
        world = map->worldLayer;
        if (!restore)
            for (int plot = 1; plot <= 7; ++plot) map->unschedule("checkTimerToGrow" + std::to_string(plot));
        return map;
    }

    eng::Sprite* object(int k) const { return map->objects[k]; }
    // An object the map failed to build.
    void loseObject(int k) { map->objects[k] = nullptr; }
    // The player holds the map's cat / the cat is held.
    void holdCat() { map->catActor().TryPick(map->cat()->getPosition() + eng::Vec2(0, 100)); }
    bool catIsHeld() const { return map->isCatHeld(); }
    FarmShop* farmShop() const { return dynamic_cast<FarmShop*>(map->getChildByTag(kPopupTag)); }

    // A tap on an object as the map's touches hand it over, then the 0.7 s
    // (42 frames) to its dispatch.
    void dispatch(int object) {
        map->scheduleDispatch(object);
        step(kDispatchFrames);
    }
    static constexpr int kDispatchFrames = 42;

    LavelScreen* map = nullptr;
    eng::Layer* world = nullptr;
};

}  // namespace testing_support
