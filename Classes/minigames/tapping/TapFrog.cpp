/*
 * Runs the base init and, if it succeeds, builds the frame.
 */
#include "minigames/tapping/TapFrog.h"

#include "core/MakeScene.h"

eng::Scene* TapFrog::createScene() { return makeScene<TapFrog>(); }

bool TapFrog::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
