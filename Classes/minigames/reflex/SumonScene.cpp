/*
 * Gets its scene from makeScene; init adds the frame after the base succeeds.
 */
#include "minigames/reflex/SumonScene.h"

#include "core/MakeScene.h"

eng::Scene* SumonScene::createScene() { return makeScene<SumonScene>(); }

bool SumonScene::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
