/*
 * Gets its scene from makeScene; init adds the frame after the base succeeds.
 */
#include "minigames/reflex/WhackTheMole.h"

#include "core/MakeScene.h"

eng::Scene* WhackTheMole::createScene() { return makeScene<WhackTheMole>(); }

bool WhackTheMole::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
