/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/physics/CarRacing.h"

#include "core/MakeScene.h"

eng::Scene* CarRacing::createScene() { return makeScene<CarRacing>(); }

bool CarRacing::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
