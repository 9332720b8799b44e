/*
 * Initialises the base layer, then builds the shared frame on it.
 */
#include "minigames/tapping/CowMilk.h"

#include "core/MakeScene.h"

eng::Scene* CowMilk::createScene() { return makeScene<CowMilk>(); }

bool CowMilk::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
