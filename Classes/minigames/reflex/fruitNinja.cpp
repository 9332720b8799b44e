/*
 * Builds the mini-game's frame and, once the hint closes, starts its timers. startAfterHint calls
 * InitFruits directly and sets two repeating timers and a one-shot, which later adds a third
 * repeating one.
 */
#include "minigames/reflex/fruitNinja.h"

#include "engine/Engine.h"

#include "core/MakeScene.h"

eng::Scene* fruitNinja::createScene() { return makeScene<fruitNinja>(); }

bool fruitNinja::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}

namespace {
constexpr float kFruitsSeconds = 3;
constexpr float kMoreFruitsAfter = 30;
constexpr float kMoreFruitsSeconds = 4;
constexpr float kTimeSeconds = 1;
}  // namespace

void fruitNinja::InitFruits(float) {}
void fruitNinja::IncreaseFruits(float) {}
// Runs once, 30 s after the hint; the 3 s IncreaseFruits timer is not stopped, so both then run
// side by side.
void fruitNinja::IncreaseMoreFruits(float) {
    schedule(schedule_selector(fruitNinja::IncreaseMoreFruitsInit), kMoreFruitsSeconds);
}
void fruitNinja::IncreaseMoreFruitsInit(float) {}
void fruitNinja::UpdateTime(float) {}

void fruitNinja::startAfterHint(eng::Layer* game) {
    auto* slicing = dynamic_cast<fruitNinja*>(game);
    if (!slicing) return;
    slicing->InitFruits(0);
    slicing->schedule(schedule_selector(fruitNinja::IncreaseFruits), kFruitsSeconds);
    slicing->scheduleOnce(schedule_selector(fruitNinja::IncreaseMoreFruits), kMoreFruitsAfter);
    slicing->schedule(schedule_selector(fruitNinja::UpdateTime), kTimeSeconds);
}
