#pragma once
// A rigid body attached to a node. The node's scene's physics world moves it;
// shapes give it its extent, mass and moment. The body retains its shapes;
// the node retains the body, which does not retain the node.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace eng {

class Node;
class PhysicsWorld;

constexpr float PHYSICS_INFINITY = INFINITY;

class PhysicsBody : public Ref {
public:
    static PhysicsBody* create();
    static PhysicsBody* create(float mass);
    static PhysicsBody* create(float mass, float moment);
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PhysicsMaterial(),
                                      const Vec2& offset = Vec2::ZERO);
    // Edge bodies are static.
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = PhysicsMaterial(), float border = 1);
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                      float border = 1, const Vec2& offset = Vec2::ZERO);

    bool init();
    ~PhysicsBody() override;

    // --- shapes ---
    PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    void removeShape(PhysicsShape* shape, bool reduceMassAndMoment = true);
    void removeAllShapes(bool reduceMassAndMoment = true);
    const RefVector<PhysicsShape>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }
    PhysicsShape* getShape(int tag) const;

    // --- kind and mass ---
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable) { _gravityEnabled = enable; }
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setMass(float mass);
    void addMass(float mass);
    float getMass() const { return _mass; }
    void setMoment(float moment);
    void addMoment(float moment);
    float getMoment() const { return _moment; }
    // Off: the body never turns (infinite moment).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }

    // --- motion (points per second) ---
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Magnitude clamp applied as the world integrates.
    void setVelocityLimit(float limit) { _velocityLimit = limit; }
    float getVelocityLimit() const { return _velocityLimit; }
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    void setAngularVelocityLimit(float limit) { _angularVelocityLimit = limit; }
    float getAngularVelocityLimit() const { return _angularVelocityLimit; }
    // v += impulse / mass (offset from the body's origin, in world axes).
    void applyImpulse(const Vec2& impulse, const Vec2& offset = Vec2::ZERO);
    // A force kept until resetForces().
    void applyForce(const Vec2& force, const Vec2& offset = Vec2::ZERO);
    void resetForces();
    void applyTorque(float torque);
    // Velocity is divided by (1 + damping × dt) each step (0 = none).
    void setLinearDamping(float damping) { _linearDamping = damping; }
    float getLinearDamping() const { return _linearDamping; }
    void setAngularDamping(float damping) { _angularDamping = damping; }
    float getAngularDamping() const { return _angularDamping; }

    // World position and rotation (degrees, clockwise) of the body.
    Vec2 getPosition() const;
    float getRotation() const;
    // The body sits at the node's world position plus this offset.
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    const Vec2& getPositionOffset() const { return _positionOffset; }

    // --- filtering (setters apply to every shape) ---
    void setCategoryBitmask(uint32_t mask);
    uint32_t getCategoryBitmask() const { return _categoryBitmask; }
    void setCollisionBitmask(uint32_t mask);
    uint32_t getCollisionBitmask() const { return _collisionBitmask; }
    void setContactTestBitmask(uint32_t mask);
    uint32_t getContactTestBitmask() const { return _contactTestBitmask; }
    void setGroup(int group);
    int getGroup() const { return _group; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    Node* getNode() const { return _node; }
    PhysicsWorld* getWorld() const { return _world; }

    // false: out of the simulation and of contacts; true again puts it back
    // at its node's place.
    void setEnabled(bool enable);
    bool isEnabled() const { return _enabled; }
    // Out of the world for good (the node keeps the body).
    void removeFromWorld();
    bool isRemovedFromWorld() const { return _removed; }

    // --- used by the node and the world ---
    cpBody* chipmunkBody() const { return _cpBody; }
    void setNode(Node* node) { _node = node; }
    void setWorld(PhysicsWorld* world) { _world = world; }
    // The world whose Chipmunk space holds the body right now (it may lag
    // behind getWorld() until the step ends).
    PhysicsWorld* getSpaceWorld() const { return _spaceWorld; }
    void setSpaceWorld(PhysicsWorld* world) { _spaceWorld = world; }
    // Type, mass and moment to Chipmunk; only outside a step.
    void applyToChipmunk();
    // Mass and moment as Chipmunk gets them (always usable for a dynamic body).
    double effectiveMass() const;
    double effectiveMoment() const;
    void shapeMassChanged(PhysicsShape* shape, float oldMass);
    // Last node placement the world synchronised with (world space).
    struct SyncState {
        bool valid = false;
        Vec2 position;
        float angle = 0;  // radians, counter-clockwise
        float scaleX = 1, scaleY = 1;
    };
    SyncState& syncState() { return _sync; }
    const Vec2& getStoredForce() const { return _force; }
    float getStoredTorque() const { return _torque; }

private:
    // Asks the world to bring Chipmunk in line with the settings (now, or
    // after the step when called from inside it).
    void changed();

    cpBody* _cpBody = nullptr;
    RefVector<PhysicsShape> _shapes;
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    bool _dynamic = true;
    bool _gravityEnabled = true;
    bool _rotationEnabled = true;
    bool _enabled = true;
    bool _removed = false;
    PhysicsWorld* _spaceWorld = nullptr;
    float _mass = 0;
    float _moment = 0;
    float _velocityLimit = PHYSICS_INFINITY;
    float _angularVelocityLimit = PHYSICS_INFINITY;
    float _linearDamping = 0;
    float _angularDamping = 0;
    Vec2 _positionOffset;
    Vec2 _force;
    float _torque = 0;
    uint32_t _categoryBitmask = 0xFFFFFFFF;
    uint32_t _collisionBitmask = 0xFFFFFFFF;
    uint32_t _contactTestBitmask = 0;
    int _group = 0;
    int _tag = 0;
    SyncState _sync;
    Vec2 _heldVelocity;  // a static body keeps it for when it turns dynamic
};

}  // namespace eng
