/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/physics/SpaceRokate.h"

#include "core/MakeScene.h"

eng::Scene* SpaceRokate::createScene() { return makeScene<SpaceRokate>(); }

bool SpaceRokate::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
