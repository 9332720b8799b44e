/*
 * Prepares the layer through its base, then adds the common frame.
 */
#include "minigames/tapping/TimberMan.h"

#include "core/MakeScene.h"

eng::Scene* TimberMan::createScene() { return makeScene<TimberMan>(); }

bool TimberMan::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
