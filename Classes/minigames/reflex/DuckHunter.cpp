/*
 * Gets its scene from makeScene; init adds the frame after the base succeeds.
 */
#include "minigames/reflex/DuckHunter.h"

#include "core/MakeScene.h"

eng::Scene* DuckHunter::createScene() { return makeScene<DuckHunter>(); }

bool DuckHunter::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
