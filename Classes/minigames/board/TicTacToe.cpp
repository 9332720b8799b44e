/*
 * Creates the game's scene and, once the base layer initialises, its frame.
 */
#include "minigames/board/TicTacToe.h"

#include "core/MakeScene.h"

eng::Scene* TicTacToe::createScene() { return makeScene<TicTacToe>(); }

bool TicTacToe::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
