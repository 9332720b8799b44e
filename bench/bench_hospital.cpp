// The hospital's two busiest moments, on the game's picture-size table:
// one frame of the reception (the hall, the cat walking to a floor point,
// its idle step and the edge auto-scroll test) and one touch move of the
// dentist with all five tools in hand over the sixteen teeth and their
// hints. Compare each with the 16.7 ms frame of 60 fps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "hospital/DentitstView.h"
#include "hospital/HospitalRecepScreen.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60;

void setUp() {
    Director::reset();
    const std::filesystem::path assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    FileUtils::getInstance().addSearchPath(assets.string());
    PictureSizes::getInstance().reload();
    LogSink::getInstance().clear();
    isIphone = true;
    I5Width = 44;
    whichInjary = 2;
    IsTreatMentDone = false;
}

Scene* runStage() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(kFrame);
    return scene;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
}

void BM_ReceptionFrame(benchmark::State& state) {
    setUp();
    Scene* scene = runStage();
    HospitalRecepScreen* reception = HospitalRecepScreen::create();
    scene->addChild(reception, kPopupZOrder, kPopupTag);
    frames(170);  // past the entry and the input lock
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    bool left = true;
    for (auto _ : state) {
        if (!reception->isWalking()) {
            // A floor tap at the far side keeps the cat walking.
            const Vec2 at(left ? 120.0f : 900.0f, 100.0f);
            dispatcher->dispatchTouchAt(EventTouch::EventCode::BEGAN, 0, at);
            dispatcher->dispatchTouchAt(EventTouch::EventCode::ENDED, 0, at);
            left = !left;
        }
        Director::getInstance()->mainLoop(kFrame);
    }
    Director::reset();
}
BENCHMARK(BM_ReceptionFrame)->Unit(benchmark::kMicrosecond);

void BM_DentistMove(benchmark::State& state) {
    setUp();
    Scene* scene = runStage();
    DentitstView* dentist = DentitstView::create();
    scene->addChild(dentist, 99, kTreatmentTag);
    frames(1);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // One finger on each icon: each takes its tool; the first finger moves.
    for (int tool = 1; tool <= DentitstView::kTools; ++tool) {
        Node* icon = dentist->icon(tool);
        dispatcher->dispatchTouchAt(EventTouch::EventCode::BEGAN, tool - 1,
                                    icon->getParent()->convertToWorldSpace(icon->getPosition()) - Vec2(50, 0));
    }
    bool up = false;
    for (auto _ : state) {
        // Over the open mouth, where the tips meet no problem.
        dispatcher->dispatchTouchAt(EventTouch::EventCode::MOVED, 0, Vec2(600, up ? 660.0f : 650.0f));
        up = !up;
    }
    state.counters["tools"] = 0;
    for (int tool = 1; tool <= DentitstView::kTools; ++tool) state.counters["tools"] += dentist->isSelected(tool);
    Director::reset();
}
BENCHMARK(BM_DentistMove)->Unit(benchmark::kMicrosecond);

}  // namespace
