/*
 * Builds the shared frame, but only after the base init succeeds.
 */
#include "minigames/tapping/flyTrap.h"

#include "core/MakeScene.h"

eng::Scene* flyTrap::createScene() { return makeScene<flyTrap>(); }

bool flyTrap::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
