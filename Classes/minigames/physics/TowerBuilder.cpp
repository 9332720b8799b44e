/*
 * Gets its scene from makeScene; init adds the frame after the base succeeds.
 */
#include "minigames/physics/TowerBuilder.h"

#include "core/MakeScene.h"

eng::Scene* TowerBuilder::createScene() { return makeScene<TowerBuilder>(); }

bool TowerBuilder::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
