/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/board/Simon.h"

#include "core/MakeScene.h"

eng::Scene* Simon::createScene() { return makeScene<Simon>(); }

bool Simon::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
