/*
 * Keeps a Chipmunk space and the scene's nodes in agreement. Hooks on nodes bring bodies in and
 * out, and each update carries node moves into the bodies, steps the space in slices and writes
 * the dynamic bodies' places back to their nodes. Chipmunk forbids changes to a space while it
 * steps, so during a step _locked is set and body changes wait in _dirty, functions in _afterStep.
 * Both are flushed right after the slice, before nodes are written. Contact callbacks run inside
 * the step and decide whether a pair pushes apart.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsContact.h"

namespace eng {

namespace {

// Longest slice in seconds while the cap below is not reached.
constexpr double kMaxSubstep = 1.0 / 60.0;
// Upper bound on the work of one update. Past 10000 / 60, about 167 simulated seconds, slices grow
// longer instead of more numerous.
constexpr int kMaxSubsteps = 10000;

// Debian's Chipmunk is a debug build that greets the first space with a
// banner on standard output; the headless host's output must stay clean.
cpSpace* newSpaceQuietly() {
    static bool greeted = false;
    if (greeted) return cpSpaceNew();
    greeted = true;
    // Text already buffered must go out first, or it would be written to /dev/null with the
    // banner.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without both descriptors the output cannot be restored later, so the space is made with the
    // output left as it is.
    if (saved < 0 || devnull < 0) {
        if (saved >= 0) close(saved);
        if (devnull >= 0) close(devnull);
        return cpSpaceNew();
    }
    dup2(devnull, STDOUT_FILENO);
    close(devnull);
    cpSpace* space = cpSpaceNew();
    // The banner may still sit in the stdio buffer. It has to be flushed before the real output
    // returns, or it would appear there after all.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return space;
}

// A false result makes Chipmunk ignore the pair until the shapes separate.
cpBool beginCallback(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->handleContactBegin(arb) ? cpTrue : cpFalse;
}

PhysicsWorld* worldOf(const Node* node) {
    Scene* scene = node ? node->getScene() : nullptr;
    return scene ? scene->getPhysicsWorld() : nullptr;
}

// Direction of the transformed x axis, in radians. A quarter turn counter-clockwise has a = 0 and
// b = 1, which gives pi / 2.
float angleOf(const AffineTransform& t) { return std::atan2(t.b, t.a); }

}  // namespace

// --- hooks ---

void PhysicsWorld::installHooks() {
    Scene::setPhysicsWorldFactory([](Scene* scene) { return new PhysicsWorld(scene); });
    Scene::setPhysicsWorldDestroyer([](PhysicsWorld* world) { delete world; });

    // The node owns its body through these.
    Node::s_physicsBodyAttach = [](Node* node, PhysicsBody* body) {
        // Balanced by the release in the detach hook.
        body->retain();
        if (body->getNode() && body->getNode() != node)
            log("Node::setPhysicsBody: the body already belongs to another node");
        body->setNode(node);
        // A node that is not running yet joins later, through the entered hook.
        if (node->isRunning())
            if (PhysicsWorld* world = worldOf(node)) world->addBody(body);
    };
    Node::s_physicsBodyDetach = [](Node* node, PhysicsBody* body) {
        // If another node has taken the body over, its world and node link belong to that node and
        // stay. The reference is still released, because this node took one.
        if (body->getNode() == node) {
            if (PhysicsWorld* world = body->getWorld()) world->forgetBody(body);
            body->setNode(nullptr);
        }
        body->release();
    };
    Node::s_physicsNodeEntered = [](Node* node) {
        // The body may be null here; addBody ignores that.
        if (PhysicsWorld* world = worldOf(node)) world->addBody(node->getPhysicsBody());
    };
    Node::s_physicsNodeExited = [](Node* node) {
        PhysicsBody* body = node->getPhysicsBody();
        if (body && body->getWorld()) body->getWorld()->forgetBody(body);
    };

    // A fresh director (after reset) needs the stepper again; setting it twice
    // is harmless.
    Director::getInstance()->setPhysicsStepper([](Scene* scene, float dt) {
        if (scene && scene->getPhysicsWorld()) scene->getPhysicsWorld()->update(dt);
    });
}

// --- world ---

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene) {
    _space = newSpaceQuietly();
    cpSpaceSetUserData(_space, this);
    // The default handler serves pairs that have no handler of their own, so one callback sees
    // them all. The userData set below is what beginCallback casts back to the world.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = beginCallback;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    _locked = false;
    // Waiting functions are dropped without being run.
    _afterStep.clear();
    // The copy holds a reference to each body while the loop releases others. Bodies in _dirty are
    // added because one forgotten during a step has left _bodies but can still be in the space.
    RefVector<PhysicsBody> all = _bodies;
    for (PhysicsBody* b : _dirty)
        if (!all.contains(b)) all.pushBack(b);
    for (PhysicsBody* b : all) {
        if (b->getSpaceWorld() == this) removeFromSpace(b);
        if (b->getWorld() == this) b->setWorld(nullptr);
    }
    _bodies.clear();
    _dirty.clear();
    // Comes last, since cpSpaceFree does not free the bodies and shapes still inside, which would
    // be left pointing at a dead space.
    cpSpaceFree(_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    _gravity = gravity;
    cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
}

// With equal tags the body that joined first wins.
PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* b : _bodies)
        if (b->getTag() == tag) return b;
    return nullptr;
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body && body->getWorld() == this) body->removeFromWorld();
}

void PhysicsWorld::removeBody(int tag) {
    // Removal can erase from _bodies, so the loop walks a retained copy. Unlike getBody, this acts
    // on every body with the tag.
    RefVector<PhysicsBody> all = _bodies;
    for (PhysicsBody* b : all)
        if (b->getTag() == tag) b->removeFromWorld();
}

void PhysicsWorld::removeAllBodies() {
    RefVector<PhysicsBody> all = _bodies;
    for (PhysicsBody* b : all) b->removeFromWorld();
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->isRemovedFromWorld() || !body->getNode()) return;
    if (body->getWorld() == this) return;
    // A body belongs to one world at a time.
    if (PhysicsWorld* other = body->getWorld()) other->forgetBody(body);
    _bodies.pushBack(body);
    body->setWorld(this);
    // Makes samePlace fail, so an old remembered place cannot pass for the current one.
    body->syncState().valid = false;
    bodyChanged(body);
}

void PhysicsWorld::forgetBody(PhysicsBody* body) {
    if (!body || body->getWorld() != this) return;
    // Erasing from _bodies may drop the last reference while the body is still needed below.
    RefGuard keep(body);
    // Cleared before reconcile, which then sees a body that is not wanted and takes it out. During
    // a step it also makes isLive false at once, though Chipmunk still holds the body.
    body->setWorld(nullptr);
    _bodies.eraseObject(body);
    if (body->getSpaceWorld() == this) {
        if (_locked) {
            if (!_dirty.contains(body)) _dirty.pushBack(body);
        } else {
            reconcile(body);
        }
    }
}

void PhysicsWorld::bodyChanged(PhysicsBody* body) {
    if (body->getWorld() == this && body->isRemovedFromWorld()) {
        forgetBody(body);
        return;
    }
    if (_locked) {
        if (!_dirty.contains(body)) _dirty.pushBack(body);
        return;
    }
    reconcile(body);
}

void PhysicsWorld::shapeLeaving(PhysicsShape* shape) {
    // Chipmunk asserts when asked to remove a shape it does not hold, so each one is checked
    // first.
    for (cpShape* s : shape->chipmunkShapes())
        if (cpShapeGetSpace(s) == _space) cpSpaceRemoveShape(_space, s);
    shape->setInSpace(false);
}

void PhysicsWorld::reconcile(PhysicsBody* body) {
    // The body's settings decide this, not where it is now; the branches below then close the gap
    // between the two.
    bool wanted = body->getWorld() == this && body->isEnabled() && !body->isRemovedFromWorld() && body->getNode();
    bool inSpace = body->getSpaceWorld() == this;
    if (!wanted) {
        if (inSpace) removeFromSpace(body);
        body->applyToChipmunk();
        return;
    }
    if (inSpace) {
        // Type changes move the body between Chipmunk's indexes by themselves.
        body->applyToChipmunk();
        for (PhysicsShape* s : body->getShapes()) {
            // Just the shapes attached since the body entered need adding.
            if (s->isInSpace()) continue;
            for (cpShape* cs : s->chipmunkShapes()) cpSpaceAddShape(_space, cs);
            s->setInSpace(true);
        }
        return;
    }
    if (body->getSpaceWorld()) return;  // still leaving another world's space
    body->applyToChipmunk();
    addToSpace(body);
}

void PhysicsWorld::addToSpace(PhysicsBody* body) {
    // Placed and scaled before it is added, so Chipmunk indexes the shapes where they belong from
    // the start.
    placeAtNode(body);
    cpSpaceAddBody(_space, body->chipmunkBody());
    for (PhysicsShape* s : body->getShapes()) {
        for (cpShape* cs : s->chipmunkShapes()) cpSpaceAddShape(_space, cs);
        s->setInSpace(true);
    }
    body->setSpaceWorld(this);
    body->retain();  // held while Chipmunk knows it
}

// Undoes addToSpace. The release comes last because it may be the final reference, so the body
// must not be touched after it.
void PhysicsWorld::removeFromSpace(PhysicsBody* body) {
    for (PhysicsShape* s : body->getShapes()) shapeLeaving(s);
    if (cpSpaceContainsBody(_space, body->chipmunkBody())) cpSpaceRemoveBody(_space, body->chipmunkBody());
    body->setSpaceWorld(nullptr);
    body->syncState().valid = false;
    body->release();
}

void PhysicsWorld::flushDeferred() {
    // Loops because a function may queue further work. A function must not queue itself again
    // without end.
    while (!_dirty.empty() || !_afterStep.empty()) {
        // Taken out first, so that anything queued meanwhile lands in a fresh list. The clear is
        // needed because a moved-from container is not guaranteed to be empty.
        RefVector<PhysicsBody> dirty = std::move(_dirty);
        _dirty.clear();
        for (PhysicsBody* b : dirty) {
            if (b->getWorld() == this && b->isRemovedFromWorld()) forgetBody(b);
            else if (b->getWorld() == this || b->getSpaceWorld() == this) reconcile(b);
        }
        auto fns = std::move(_afterStep);
        _afterStep.clear();
        for (auto& fn : fns) fn();
    }
}

// --- node <-> body ---

PhysicsWorld::NodePlace PhysicsWorld::nodePlace(const PhysicsBody* body) const {
    NodePlace p;
    const Node* node = body->getNode();
    AffineTransform parent = node->getParent() ? node->getParent()->getNodeToWorldTransform()
                                               : AffineTransform::IDENTITY;
    // The offset is added in world axes, so it does not turn or scale with the node.
    p.position = parent.apply(node->getPosition()) + body->getPositionOffset();
    // Nodes turn clockwise in degrees and Chipmunk counter-clockwise in radians, hence the minus.
    // A node at 90 under an unturned parent gives -pi / 2.
    p.angle = angleOf(parent) - degToRad(node->getRotation());
    AffineTransform world = parent * node->getNodeToParentTransform();
    // Length of the transformed x axis: scale 2 with a quarter turn has a = 0, b = 2 and gives 2.
    // A mirrored node gives the same positive number.
    p.scaleX = std::sqrt(world.a * world.a + world.b * world.b);
    p.scaleY = std::sqrt(world.c * world.c + world.d * world.d);
    return p;
}

bool PhysicsWorld::samePlace(const NodePlace& p, const PhysicsBody::SyncState& s) {
    // Position and angle allow for float rounding: a shift of 0.0005 is no move, 0.002 is one.
    // Scale must match exactly. A NaN fails the comparison and counts as a move.
    return s.valid && std::fabs(p.position.x - s.position.x) < 1e-3f && std::fabs(p.position.y - s.position.y) < 1e-3f &&
           std::fabs(p.angle - s.angle) < 1e-5f && p.scaleX == s.scaleX && p.scaleY == s.scaleY;
}

void PhysicsWorld::remember(PhysicsBody* body, const NodePlace& p) {
    PhysicsBody::SyncState& s = body->syncState();
    s.valid = true;
    s.position = p.position;
    s.angle = p.angle;
    s.scaleX = p.scaleX;
    s.scaleY = p.scaleY;
}

void PhysicsWorld::placeAtNode(PhysicsBody* body) {
    if (!body->getNode()) return;
    NodePlace p = nodePlace(body);
    cpBody* cpb = body->chipmunkBody();
    // Chipmunk's debug build aborts on non-finite positions.
    if (std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.angle)) {
        cpBodySetPosition(cpb, cpv(p.position.x, p.position.y));
        cpBodySetAngle(cpb, p.angle);
    }
    for (PhysicsShape* s : body->getShapes()) s->applyScale(p.scaleX, p.scaleY);
    // Chipmunk refreshes the bounds of moving bodies in each step but not those of static ones,
    // which would go on colliding at their old place.
    if (body->getSpaceWorld() == this && !body->isDynamic()) cpSpaceReindexShapesForBody(_space, cpb);
    remember(body, p);
}

void PhysicsWorld::syncFromNodes() {
    for (PhysicsBody* b : _bodies) {
        if (b->getSpaceWorld() != this || !b->getNode()) continue;
        // Leaving unmoved bodies alone keeps Chipmunk's double precision instead of overwriting it
        // with the node's floats.
        if (!samePlace(nodePlace(b), b->syncState())) placeAtNode(b);
    }
}

void PhysicsWorld::syncToNodes() {
    RefVector<PhysicsBody> bodies = _bodies;
    for (PhysicsBody* b : bodies) {
        Node* node = b->getNode();
        if (b->getSpaceWorld() != this || !node) continue;
        if (!samePlace(nodePlace(b), b->syncState())) {
            // Moved by code during the step (a contact callback): it wins.
            placeAtNode(b);
            continue;
        }
        // Other bodies are driven by their nodes, so nothing is written back.
        if (!b->isDynamic() || !b->isEnabled()) continue;
        cpVect p = cpBodyGetPosition(b->chipmunkBody());
        double angle = cpBodyGetAngle(b->chipmunkBody());
        // Reverses nodePlace: the offset comes off first, then the parent's transform. A body at
        // (130, 50) with offset (10, 0) under a parent moved to (100, 0) puts the node at (20,
        // 50).
        Vec2 world(static_cast<float>(p.x) - b->getPositionOffset().x,
                   static_cast<float>(p.y) - b->getPositionOffset().y);
        Node* parent = node->getParent();
        AffineTransform parentT = parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
        if (!parentT.invertible()) continue;  // a parent scaled to 0 has no place to give
        Vec2 local = parent ? parentT.inverse().apply(world) : world;
        float rotation = radToDeg(static_cast<float>(angleOf(parentT) - angle));
        if (local != node->getPosition()) node->setPosition(local);
        if (std::fabs(rotation - node->getRotation()) > 1e-4f) node->setRotation(rotation);
        // Read back from the node, so the next comparison does not take this write for a move made
        // by code.
        remember(b, nodePlace(b));
    }
}

// --- stepping ---

void PhysicsWorld::update(float dt) {
    flushDeferred();
    syncFromNodes();
    double total = static_cast<double>(dt) * _speed;
    // Written this way so that NaN returns too. Queued changes and node moves have been applied by
    // now, even at speed 0.
    if (!(total > 0)) return;
    // A dt of 0.04 at speed 1 is 2.4 slices, so 3 steps of about 0.0133 s.
    int steps = static_cast<int>(std::ceil(total / kMaxSubstep - 1e-9));
    // The lower bound matters for a tiny total, where the subtraction brings the count to 0 and
    // the next line would divide by it.
    steps = std::clamp(steps, 1, kMaxSubsteps);
    double h = total / steps;
    for (int i = 0; i < steps; ++i) {
        _locked = true;
        cpSpaceStep(_space, h);
        _locked = false;
        // Flushed first, so bodies removed by callbacks are gone before places are copied to
        // nodes.
        flushDeferred();
        syncToNodes();
        if (_speed <= 0) break;  // frozen from a callback
    }
}

// --- contacts ---

bool PhysicsWorld::isLive(const PhysicsBody* body) const {
    return body && body->getWorld() == this && body->isEnabled() && !body->isRemovedFromWorld() && body->getNode();
}

bool PhysicsWorld::handleContactBegin(cpArbiter* arb) {
    cpShape* ca = nullptr;
    cpShape* cb = nullptr;
    cpArbiterGetShapes(arb, &ca, &cb);
    auto* a = static_cast<PhysicsShape*>(cpShapeGetUserData(ca));
    auto* b = static_cast<PhysicsShape*>(cpShapeGetUserData(cb));
    // A shape without an engine object is left to Chipmunk's normal response.
    if (!a || !b) return true;
    // Bodies removed or disabled earlier in this step raise nothing more.
    if (!isLive(a->getBody()) || !isLive(b->getBody())) return false;
    bool respond = PhysicsShape::collisionAllowed(*a, *b);
    // The dispatch stands on the left of && so listeners hear of the contact even when the masks
    // forbid a push. They can veto the push but not force one.
    if (PhysicsShape::notificationAllowed(*a, *b)) respond = dispatchContact(a, b, arb) && respond;
    // Asked again because a listener may have removed or disabled either body.
    if (!isLive(a->getBody()) || !isLive(b->getBody())) return false;
    return respond;
}

bool PhysicsWorld::dispatchContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arb) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return true;
    // A retained snapshot, so callbacks may add or remove listeners. One added now misses this
    // contact.
    RefVector<EventListener> listeners;
    for (EventListener* l : dispatcher->getSortedListeners(EventListener::Type::PHYSICS_CONTACT)) listeners.pushBack(l);
    if (listeners.empty()) return true;

    PhysicsContactData data;
    cpContactPointSet set = cpArbiterGetContactPointSet(arb);
    // Capped to the size of the points array. The points copied below are those on the first
    // shape's surface.
    data.count = std::min(set.count, PhysicsContactData::POINT_MAX);
    for (int i = 0; i < data.count; ++i)
        data.points[i] = Vec2(static_cast<float>(set.points[i].pointA.x), static_cast<float>(set.points[i].pointA.y));
    data.normal = Vec2(static_cast<float>(set.normal.x), static_cast<float>(set.normal.y));
    PhysicsContact contact(a, b, data);

    // Whatever a callback removes lives until the dispatch is over.
    RefGuard keepA(a), keepB(b);
    RefGuard keepBodyA(a->getBody()), keepBodyB(b->getBody());
    // Both nodes exist, since handleContactBegin checked isLive just before.
    RefGuard keepNodeA(a->getBody()->getNode()), keepNodeB(b->getBody()->getNode());

    bool result = true;
    for (EventListener* l : listeners) {
        if (contact.isStopped()) break;
        // An earlier callback may have unregistered or disabled a listener that is still in the
        // snapshot.
        if (!l->isRegistered() || !l->isEnabled()) continue;
        Node* node = l->getAssociatedNode();
        if (l->isSceneGraphPriority() && (!node || node->isPausedOrNotRunning())) continue;
        // Valid because the list was fetched for the PHYSICS_CONTACT type.
        auto* pl = static_cast<EventListenerPhysicsContact*>(l);
        if (!pl->onContactBegin) continue;
        RefGuard keepListener(l), keepNode(node);
        contact.setCurrentTarget(node);
        // One refusal is enough to stop the push, yet later listeners are still called unless the
        // contact is stopped.
        if (!pl->onContactBegin(contact)) result = false;
    }
    return result;
}

}  // namespace eng
