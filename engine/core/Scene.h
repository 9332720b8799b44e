#pragma once
// The root of a screen: content = window size, anchor (0.5, 0.5) not counted
// for its position. A scene made "with physics" owns a physics world, built
// and destroyed through hooks the physics module installs (kept until
// replaced).
#include <functional>

#include "engine/core/Node.h"

namespace eng {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    bool init() override;
    virtual bool initWithPhysics();
    ~Scene() override;

    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

    static void setPhysicsWorldFactory(std::function<PhysicsWorld*(Scene*)> factory);
    static void setPhysicsWorldDestroyer(std::function<void(PhysicsWorld*)> destroyer);

protected:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace eng
