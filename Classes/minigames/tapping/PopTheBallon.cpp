/*
 * Builds the common frame once the base init has succeeded, otherwise reports failure.
 */
#include "minigames/tapping/PopTheBallon.h"

#include "core/MakeScene.h"

eng::Scene* PopTheBallon::createScene() { return makeScene<PopTheBallon>(); }

bool PopTheBallon::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
