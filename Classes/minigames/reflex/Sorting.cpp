/*
 * Builds the scene through makeScene and the frame once base init succeeds.
 */
#include "minigames/reflex/Sorting.h"

#include "core/MakeScene.h"

eng::Scene* Sorting::createScene() { return makeScene<Sorting>(); }

bool Sorting::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
