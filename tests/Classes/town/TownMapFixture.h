#pragma once
// The town map over a stand-in world: a 4000 × 4000 world layer placed as
// the map's scene places it, holding objects 1..63 as empty sprites, the farm's plants
// with their first pictures at their places on the rim. The farm is then
// restored as the map's build does. Pictures take their sizes from the
// game's own table, so hit tests meet the layout the player sees.
#include <cstdio>
#include <string>

#include "GameFixture.h"
#include "engine/core/Scene.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "town/FarmShop.h"
#include "town/LavelScreen.h"

namespace testing_support {

class TownMapFixture : public GameFixture {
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

    // Runs the map, adds the world and restores the farm.
    LavelScreen* buildMap(bool restore = true) {
        runScene(LavelScreen::createScene());
        map = findFirst<LavelScreen>();
        map->setScaleX(0.85f);  // as on the device
        world = eng::Layer::create();
        world->setContentSize(eng::Size(4000, 4000));
        world->setIgnoreAnchorPointForPosition(false);
        world->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        world->setPosition(eng::Vec2(512, -1727));
        map->addChild(world, 5);
        map->worldLayer = world;
        for (int k = 1; k <= LavelScreen::kObjectCount; ++k) {
            const Plant* plant = plantOf(k);
            auto* s = plant ? eng::Sprite::create(plant->picture) : eng::Sprite::create();
            s->setAnchorPoint(eng::Vec2(0.5f, 0));
            if (plant) {
                s->setRotation(plant->rotation);
                s->setPosition(plant->position);
            }
            world->addChild(s);
            map->objects[k] = s;
        }
        if (restore) map->restoreFarm();
        return map;
    }

    eng::Sprite* object(int k) const { return map->objects[k]; }
    // An object the map failed to build.
    void loseObject(int k) { map->objects[k] = nullptr; }
    // The player holds the map's cat / the cat is held.
    void holdCat() { map->catHeld = true; }
    bool catIsHeld() const { return map->catHeld; }
    FarmShop* farmShop() const { return dynamic_cast<FarmShop*>(map->getChildByTag(kPopupTag)); }

    // A tap on an object as the map's touches hand it over, then the 0.7 s
    // (42 frames) to its dispatch.
    void dispatch(int object) {
        map->dispatchObject(object);
        step(42);
    }

    LavelScreen* map = nullptr;
    eng::Layer* world = nullptr;

private:
    struct Plant {
        int object;
        const char* picture;
        float rotation;
        eng::Vec2 position;
    };
    static const Plant* plantOf(int k) {
        static const Plant plants[] = {
            {5, "orange_plant_1.png", -115, {114.68f, 1572.08f}},  {36, "pumkin_1.png", -80, {70.341f, 2334.4f}},
            {43, "tomato_plant_1.png", -102, {55.76f, 1638.76f}},  {52, "tomato_plant_1.png", -95, {73.76f, 1733.76f}},
            {53, "orange_plant_1.png", -80, {41.404f, 2233.54f}},  {54, "pumkin_1.png", -80, {84.341f, 2420.4f}},
            {55, "pumkin_1.png", -80, {99.341f, 2494.4f}},         {56, "tomato_plant_1.png", -75, {111.507f, 2554.76f}},
            {61, "cauliflower_1.png", -95, {56.307f, 1985.96f}},   {62, "cauliflower_1.png", -95, {56.307f, 1905.199f}},
            {63, "cauliflower_1.png", -95, {56.307f, 1825.699f}},
        };
        for (const Plant& p : plants)
            if (p.object == k) return &p;
        return nullptr;
    }
};

}  // namespace testing_support
