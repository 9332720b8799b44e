/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/board/Game2048.h"

#include "core/MakeScene.h"

eng::Scene* Game2048::createScene() { return makeScene<Game2048>(); }

bool Game2048::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
