/*
 * Gets its scene from makeScene; init adds the frame after the base succeeds.
 */
#include "minigames/reflex/SortTheFruit.h"

#include "core/MakeScene.h"

eng::Scene* SortTheFruit::createScene() { return makeScene<SortTheFruit>(); }

bool SortTheFruit::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
