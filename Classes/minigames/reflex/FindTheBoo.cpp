/*
 * Builds the mini-game's frame and, once the hint closes, starts its timers. startAfterHint runs
 * the four line methods and TopDisplaySprite directly before scheduling them, while UpdateTime is
 * only scheduled.
 */
#include "minigames/reflex/FindTheBoo.h"

#include "engine/Engine.h"

#include "core/MakeScene.h"

eng::Scene* FindTheBoo::createScene() { return makeScene<FindTheBoo>(); }

bool FindTheBoo::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}

namespace {
constexpr float kSpawnSeconds = 1.1f;
constexpr float kWantedSeconds = 5;
}  // namespace

void FindTheBoo::GenerateFirstLine(float) {}
void FindTheBoo::GenerateSecondLine(float) {}
void FindTheBoo::GenerateThirdLine(float) {}
void FindTheBoo::GenerateFourthLine(float) {}
void FindTheBoo::UpdateTime(float) {}
void FindTheBoo::TopDisplaySprite(float) {}

void FindTheBoo::startAfterHint(eng::Layer* game) {
    // A null layer or one of another class gives null here, so nothing is scheduled.
    auto* fishing = dynamic_cast<FindTheBoo*>(game);
    if (!fishing) return;
    for (auto line : {&FindTheBoo::GenerateFirstLine, &FindTheBoo::GenerateSecondLine,
                      &FindTheBoo::GenerateThirdLine, &FindTheBoo::GenerateFourthLine}) {
        (fishing->*line)(0);
        // The cast is needed because a pointer to a derived class's member does not convert to a
        // base-class one by itself.
        fishing->schedule(static_cast<eng::SEL_SCHEDULE>(line), kSpawnSeconds);
    }
    fishing->schedule(schedule_selector(FindTheBoo::UpdateTime));
    fishing->TopDisplaySprite(0);
    fishing->schedule(schedule_selector(FindTheBoo::TopDisplaySprite), kWantedSeconds);
}
