/*
 * Builds the scene through makeScene and the frame once base init succeeds.
 */
#include "minigames/reflex/FlapyBird.h"

#include "core/MakeScene.h"

eng::Scene* FlapyBird::createScene() { return makeScene<FlapyBird>(); }

bool FlapyBird::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
