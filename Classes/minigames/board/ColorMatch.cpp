#include "minigames/board/ColorMatch.h"

#include "core/MakeScene.h"

// Its play needs the scene's physics world.
eng::Scene* ColorMatch::createScene() { return makePhysicsScene<ColorMatch>(); }

bool ColorMatch::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
