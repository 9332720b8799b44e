#pragma once
// A town map on a fresh engine: the small bird skeleton of the fixtures, a
// cat that has a box (the fixture cat), no inset scaling unless a test asks,
// and a map whose dispatch is recorded instead of opening anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/nodes/Sprite.h"

#include "core/GameGlobals.h"
#include "home/CatActor.h"
#include "town/LavelScreen.h"

namespace town_testing {

// The map with its dispatch observed: each call records the object.
class ObservedMap : public LavelScreen {
public:
    CREATE_FUNC(ObservedMap);
    void dispatchObject(int object) override { dispatched.push_back(object); }
    std::vector<int> dispatched;
};

class TownMapTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetGameGlobals();
        eng::FileUtils::getInstance().addSearchPath(fixture("town"));
        LavelScreen::birdCache().clear();
        // A content cat: no need hint from the needs.
        setNeeds(50, 50, 50, 50);
        const std::string json = fixture("skeleton/cat.json"), atlas = fixture("skeleton/cat.atlas");
        CatActor::setSkeletonLoader([json, atlas](const std::string&, const std::string&) {
            return eng::SkeletonDataHolder::createWithFiles(json, atlas);
        });
    }

    void TearDown() override {
        CatActor::setSkeletonLoader(nullptr);
        CatActor::setReceptionFactory(nullptr);
        EngineFixture::TearDown();
        LavelScreen::birdCache().clear();
    }

    // Builds and runs the map; its first frame has run.
    ObservedMap* openMap() {
        eng::Scene* scene = eng::Scene::create();
        map = ObservedMap::create();
        scene->addChild(map);
        runScene(scene);
        return map;
    }

    void setNeeds(int health, int food, int happiness, int sleep) {
        const int v[] = {health, food, happiness, sleep};
        auto& store = eng::UserDefault::getInstance();
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v[n - 1]);
        store.flush();
    }

    // A point of the world layer, on the screen.
    eng::Vec2 onScreen(const eng::Vec2& onWorld) const { return map->worldLayer->convertToWorldSpace(onWorld); }
    // The middle of a node's box, on the screen.
    eng::Vec2 middleOf(const eng::Node* node) const {
        const eng::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    }

    // Turns the world so the item stands at the top of the disc, and parks
    // every other object and tree far away, so a tap meets only it.
    void isolate(std::initializer_list<int> keep) {
        for (int k = 1; k <= LavelScreen::kObjects; ++k)
            if (std::find(keep.begin(), keep.end(), k) == keep.end()) map->objects[k]->setPosition(1e6f, 1e6f);
        for (eng::Sprite* tree : trees()) tree->setPosition(1e6f, 1e6f);
        bringToTop(map->objects[*keep.begin()]);
    }
    void bringToTop(const eng::Node* item) {
        const eng::Vec2 d = item->getPosition() - eng::Vec2(2000, 2000);
        const float bearing = std::atan2(d.x, d.y) * 180.0f / float(M_PI);
        map->worldLayer->setRotation(-bearing);
    }
    std::vector<eng::Sprite*> trees() const {
        std::vector<eng::Sprite*> all;
        for (int i = 1; i <= LavelScreen::kBigTrees2; ++i) all.push_back(map->treeBig2[i]);
        for (int i = 1; i <= LavelScreen::kSmallTrees2; ++i) all.push_back(map->treeSmall2[i]);
        for (int i = 1; i <= LavelScreen::kSmallTrees1; ++i) all.push_back(map->treeSmall1[i]);
        for (int i = 1; i <= LavelScreen::kBigTrees1; ++i) all.push_back(map->treeBig1[i]);
        return all;
    }

    void tapAt(const eng::Vec2& p) { tap(p.x, p.y); }

    // Sound calls containing the fragment, since SetUp.
    int count(const std::string& fragment) const {
        const auto s = sounds();
        return int(std::count_if(s.begin(), s.end(),
                                 [&](const std::string& t) { return t.find(fragment) != std::string::npos; }));
    }
    std::vector<std::string> music() const {
        std::vector<std::string> out;
        for (const std::string& t : sounds())
            if (t.rfind("music", 0) == 0) out.push_back(t);
        return out;
    }

    // Both world layers' rotation must agree; returns the main one.
    float worldTurn() const {
        EXPECT_FLOAT_EQ(map->worldLayer->getRotation(), map->backLayer->getRotation());
        return map->worldLayer->getRotation();
    }

    ObservedMap* map = nullptr;
};

}  // namespace town_testing
