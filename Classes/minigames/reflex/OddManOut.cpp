/*
 * Builds the scene through makeScene and the frame once base init succeeds.
 */
#include "minigames/reflex/OddManOut.h"

#include "core/MakeScene.h"

eng::Scene* OddManOut::createScene() { return makeScene<OddManOut>(); }

bool OddManOut::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
