/*
 * Builds the scene through makeScene and the frame once base init succeeds.
 */
#include "minigames/physics/StickMan.h"

#include "core/MakeScene.h"

eng::Scene* StickMan::createScene() { return makeScene<StickMan>(); }

bool StickMan::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
