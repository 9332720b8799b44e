/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/board/JigShowPop.h"

#include "core/MakeScene.h"

eng::Scene* JigShowPop::createScene() { return makeScene<JigShowPop>(); }

bool JigShowPop::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
