/*
 * Builds the root node of a screen and can tie a physics world to its lifetime. The world is made
 * and destroyed through two hooks shared by all scenes, so the factory must be installed before a
 * scene with physics is created. initWithPhysics runs the plain init first, then asks the factory
 * for a world.
 */
#include "engine/core/Scene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace eng {

namespace {
// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
std::function<PhysicsWorld*(Scene*)>& worldFactory() {
    static std::function<PhysicsWorld*(Scene*)> f;
    return f;
}
std::function<void(PhysicsWorld*)>& worldDestroyer() {
    static std::function<void(PhysicsWorld*)> f;
    return f;
}
}  // namespace

void Scene::setPhysicsWorldFactory(std::function<PhysicsWorld*(Scene*)> factory) {
    worldFactory() = std::move(factory);
}

void Scene::setPhysicsWorldDestroyer(std::function<void(PhysicsWorld*)> destroyer) {
    worldDestroyer() = std::move(destroyer);
}

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    if (worldFactory()) _physicsWorld = worldFactory()(this);
    // A missing world is only logged: creation still succeeds, so callers must check
    // getPhysicsWorld() for null.
    if (!_physicsWorld) log("Scene::createWithPhysics: no physics world available; the scene has none");
    return true;
}

Scene::~Scene() {
    // Bodies of the subtree leave the world before it goes.
    releaseChildren();
    if (_physicsWorld) {
        PhysicsWorld* world = _physicsWorld;
        _physicsWorld = nullptr;
        if (worldDestroyer()) worldDestroyer()(world);
    }
}

}  // namespace eng
