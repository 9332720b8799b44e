/*
 * Needs the base init to succeed before the shared frame is built.
 */
#include "minigames/tapping/TapFrogColor.h"

#include "core/MakeScene.h"

eng::Scene* TapFrogColor::createScene() { return makeScene<TapFrogColor>(); }

bool TapFrogColor::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
