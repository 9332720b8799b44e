#pragma once
// A stand-in game on the shell for every number: a MiniGameLayer that builds
// only the frame, put into the catalogue for 1..30 through its test hook, and
// a record of the start and resume steps the shell runs on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "minigames/shell/GameOverScene.h"
#include "minigames/shell/HintPopup.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameLayer.h"
#include "minigames/shell/MiniGameShell.h"
#include "minigames/shell/PauseScene.h"

namespace shell_test {

// What the shell did to the doubles, in order.
struct Record {
    int builds = 0;
    int updates = 0;
    struct Step {
        std::string what;  // "start" or "resume"
        bool layerPaused;  // the game layer when the step ran
        float physicsSpeed;
    };
    std::vector<Step> steps;
    int count(const std::string& what) const {
        int n = 0;
        for (const Step& s : steps) n += s.what == what;
        return n;
    }
};
inline Record& record() {
    static Record r;
    return r;
}

inline float runningPhysicsSpeed() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && scene->getPhysicsWorld() ? scene->getPhysicsWorld()->getSpeed() : -1;
}

class TestGame : public MiniGameLayer {
public:
    // The number the next double is built as (the builders take none).
    static int& nextNumber() {
        static int n = 1;
        return n;
    }

    CREATE_FUNC(TestGame);
    bool init() override {
        _number = nextNumber();
        if (!MiniGameLayer::init()) return false;
        ++record().builds;
        buildFrame();
        return true;
    }
    int gameNumber() const override { return _number; }
    void update(float) override { ++record().updates; }

private:
    int _number = 0;
};

inline eng::Layer* makeTestLayer() { return TestGame::create(); }

// The games with a physics world in their scene.
inline eng::Scene* makeTestScene() {
    const int n = TestGame::nextNumber();
    eng::Scene* scene = n == 14 || n == 21 || n == 27 ? eng::Scene::createWithPhysics() : eng::Scene::create();
    scene->addChild(TestGame::create());
    return scene;
}

inline void recordStep(const char* what, eng::Layer* game) {
    record().steps.push_back({what, game->isPaused(), runningPhysicsSpeed()});
}
inline void recordStart(eng::Layer* game) { recordStep("start", game); }
inline void recordResume(eng::Layer* game) { recordStep("resume", game); }

class ShellFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The picture sizes, so buttons are hit where the device hits them.
        eng::FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        eng::PictureSizes::getInstance().reload();
        record() = {};
        for (int n = MiniGameCatalog::kFirstGame; n <= MiniGameCatalog::kLastGame; ++n)
            saved_[n - 1] =
                MiniGameCatalog::replaceBuilders(n, {&makeTestScene, &makeTestLayer, &recordStart, &recordResume});
    }
    void TearDown() override {
        for (int n = MiniGameCatalog::kFirstGame; n <= MiniGameCatalog::kLastGame; ++n)
            MiniGameCatalog::replaceBuilders(n, saved_[n - 1]);
        GameFixture::TearDown();
    }

    // The menu's launch of game n over a base screen, shown on the next frame.
    TestGame* launch(int n, bool fromMenu = false) {
        // Back to one screen first, so each launch stands on a fresh base.
        auto* director = eng::Director::getInstance();
        if (director->getRunningScene()) {
            for (size_t i = 1; i < director->getSceneStackSize(); ++i) director->popScene();
            step(1);
        }
        runEmptyScene();
        base = eng::Director::getInstance()->getRunningScene();
        IsFromLevelScreen = fromMenu;
        FlagMiniGame = fromMenu;
        SCORE = 0;
        CoinCount = 0;
        TestGame::nextNumber() = n;
        EXPECT_TRUE(MiniGameShell::launch(n));
        step(1);
        return game();
    }
    // The game layer on top of the running scene (the fresh one after a retry).
    static TestGame* game() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        TestGame* found = nullptr;
        if (scene)
            for (eng::Node* child : scene->getChildrenRef())
                if (auto* g = dynamic_cast<TestGame*>(child)) found = g;
        return found;
    }
    template <class Popup>
    static Popup* popupOn(eng::Node* game) {
        if (game)
            for (eng::Node* child : game->getChildrenRef())
                if (auto* p = dynamic_cast<Popup*>(child)) return p;
        return nullptr;
    }
    PauseScene* pause(TestGame* g) {
        g->menuPauseCallback(g->hud().pauseItem);
        return popupOn<PauseScene>(g);
    }
    // A real tap on a popup's button, once it has opened.
    void press(eng::Node* button) {
        step(30);
        tapOn(button);
    }

    eng::Scene* base = nullptr;

private:
    MiniGameBuilders saved_[MiniGameCatalog::kLastGame];
};

}  // namespace shell_test
