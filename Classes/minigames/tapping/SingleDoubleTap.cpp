/*
 * Puts the shared frame on the layer after a successful base init.
 */
#include "minigames/tapping/SingleDoubleTap.h"

#include "core/MakeScene.h"

eng::Scene* SingleDoubleTap::createScene() { return makeScene<SingleDoubleTap>(); }

bool SingleDoubleTap::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
