#include "minigames/physics/Triplejump.h"

#include "core/MakeScene.h"

// Its play needs the scene's physics world.
eng::Scene* Triplejump::createScene() { return makePhysicsScene<Triplejump>(); }

bool Triplejump::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
