/*
 * Wraps a mini-game layer that builds just the shared frame into a scene.
 */
#include "minigames/board/CardMatch.h"

#include "core/MakeScene.h"

eng::Scene* CardMatch::createScene() { return makeScene<CardMatch>(); }

bool CardMatch::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
