#pragma once
// The physics world of a scene made with Scene::createWithPhysics(), on
// Chipmunk. Bodies join it (retained) when their node is on the stage in that
// scene and leave when the node leaves. Each frame the world moves bodies whose node was
// moved, steps dt × speed in substeps of at most 1/60 s, raises contact-begin
// events to the contact listeners and puts each dynamic body's node where the
// body went.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/physics/PhysicsBody.h"

struct cpSpace;
struct cpArbiter;

namespace eng {

class Node;
class Scene;

class PhysicsWorld {
public:
    static constexpr int DEBUGDRAW_NONE = 0x00;
    static constexpr int DEBUGDRAW_SHAPE = 0x01;
    static constexpr int DEBUGDRAW_JOINT = 0x02;
    static constexpr int DEBUGDRAW_CONTACT = 0x04;
    static constexpr int DEBUGDRAW_ALL = DEBUGDRAW_SHAPE | DEBUGDRAW_JOINT | DEBUGDRAW_CONTACT;

    // Wires scenes, nodes and the director's frame loop to the physics module.
    // Call once at start-up and again after Director::reset(); repeated calls
    // for the same director do nothing.
    static void installHooks();

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }

    // Points per second squared; (0, 0) until set.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const { return _gravity; }
    // Simulated seconds per real second; 0 freezes bodies and contacts.
    void setSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    float getSpeed() const { return _speed; }
    // Stored only: the world always steps with the frame.
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // Stored only.
    void setDebugDrawMask(int mask) { _debugDrawMask = mask; }
    int getDebugDrawMask() const { return _debugDrawMask; }

    // Bodies whose node is on the stage in this scene (disabled ones too).
    RefVector<PhysicsBody> getAllBodies() const { return _bodies; }
    PhysicsBody* getBody(int tag) const;
    // Out of the world for good (PhysicsBody::removeFromWorld).
    void removeBody(PhysicsBody* body);
    void removeBody(int tag);
    void removeAllBodies();

    // One frame: advances dt × speed. The director calls it for the running
    // scene; tests may call it directly.
    void update(float dt);

    // --- used by bodies and hooks ---
    // True while Chipmunk steps (inside contact callbacks).
    bool isLocked() const { return _locked; }
    void addBody(PhysicsBody* body);
    void forgetBody(PhysicsBody* body);
    void bodyChanged(PhysicsBody* body);
    void shapeLeaving(PhysicsShape* shape);
    // Kept until the step is over, then run once in order.
    void runAfterStep(std::function<void()> fn) { _afterStep.push_back(std::move(fn)); }
    cpSpace* chipmunkSpace() const { return _space; }

    // Chipmunk's begin callback: whether the pair pushes apart.
    bool handleContactBegin(cpArbiter* arb);

private:
    bool isLive(const PhysicsBody* body) const;
    bool dispatchContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arb);

    // Brings Chipmunk's view of the body in line with its settings. Only
    // outside the step.
    void reconcile(PhysicsBody* body);
    void addToSpace(PhysicsBody* body);
    void removeFromSpace(PhysicsBody* body);
    void flushDeferred();

    // Node -> body: places the body where its node is (velocity kept).
    void placeAtNode(PhysicsBody* body);
    // Before a step: bodies whose node moved, turned or scaled follow it.
    void syncFromNodes();
    // After a step: nodes of dynamic bodies follow them, unless code moved
    // the node meanwhile (then the body follows the node).
    void syncToNodes();
    struct NodePlace {
        Vec2 position;      // world, the body's origin
        float angle = 0;    // radians, counter-clockwise
        float scaleX = 1, scaleY = 1;
    };
    NodePlace nodePlace(const PhysicsBody* body) const;
    static bool samePlace(const NodePlace& p, const PhysicsBody::SyncState& s);
    static void remember(PhysicsBody* body, const NodePlace& p);

    Scene* _scene;
    cpSpace* _space = nullptr;
    Vec2 _gravity;
    float _speed = 1;
    bool _autoStep = true;
    int _debugDrawMask = DEBUGDRAW_NONE;
    bool _locked = false;
    RefVector<PhysicsBody> _bodies;
    RefVector<PhysicsBody> _dirty;  // to reconcile after the step
    std::vector<std::function<void()>> _afterStep;
};

}  // namespace eng
