/*
 * Wraps a Chipmunk body and adds settings of its own, such as lasting forces, per-body damping,
 * speed limits and a gravity switch. Setters that affect type, mass, moment or membership store
 * the value and call changed(), which leaves it to the world to apply, or applies it directly when
 * no world is involved. During a step Chipmunk calls integrateVelocity(), which finds the wrapper
 * through the body's user data and reads the stored settings. Shapes add their mass and moment
 * when attached and can take them away when removed.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Gravity per body, our damping, the kept force and the velocity limits.
void integrateVelocity(cpBody* cpb, cpVect gravity, cpFloat damping, cpFloat dt) {
    // init() stores the wrapper here; a body without one gets Chipmunk's plain integration.
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cpb));
    if (!body) {
        cpBodyUpdateVelocity(cpb, gravity, damping, dt);
        return;
    }
    const Vec2& f = body->getStoredForce();
    // Chipmunk clears a body's force and torque at the end of cpBodyUpdateVelocity(), so the
    // stored ones are added again before each update. That is what makes applyForce() last until
    // resetForces().
    if (f.x != 0 || f.y != 0) cpBodySetForce(cpb, cpvadd(cpBodyGetForce(cpb), cpv(f.x, f.y)));
    if (body->getStoredTorque() != 0) cpBodySetTorque(cpb, cpBodyGetTorque(cpb) + body->getStoredTorque());
    cpBodyUpdateVelocity(cpb, body->isGravityEnabled() ? gravity : cpvzero, damping, dt);

    cpVect v = cpBodyGetVelocity(cpb);
    cpFloat w = cpBodyGetAngularVelocity(cpb);
    // With damping 2 and a step of 0.5 s the divisor is 1 + 0.5 × 2 = 2, so the speed halves. The
    // divisor stays above 1, so damping slows the body without reversing it.
    if (body->getLinearDamping() > 0) v = cpvmult(v, 1.0 / (1.0 + dt * body->getLinearDamping()));
    if (body->getAngularDamping() > 0) w /= 1.0 + dt * body->getAngularDamping();
    cpFloat limit = body->getVelocityLimit();
    // Limits come after gravity, forces and damping, so the velocity stored below respects them.
    // The infinite default skips the clamp; a negative linear limit counts as 0, a negative
    // angular one as its absolute value.
    if (std::isfinite(limit)) v = cpvclamp(v, limit < 0 ? 0 : limit);
    cpFloat wlimit = body->getAngularVelocityLimit();
    if (std::isfinite(wlimit)) w = cpfclamp(w, -std::fabs(wlimit), std::fabs(wlimit));
    cpBodySetVelocity(cpb, v);
    cpBodySetAngularVelocity(cpb, w);
}

}  // namespace

PhysicsBody* PhysicsBody::create() { return createAutoreleased<PhysicsBody>(); }

PhysicsBody* PhysicsBody::create(float mass) {
    PhysicsBody* body = create();
    body->setMass(mass);
    return body;
}

// Shapes added later with addMassAndMoment add to these values rather than replace them.
PhysicsBody* PhysicsBody::create(float mass, float moment) {
    PhysicsBody* body = create();
    body->setMass(mass);
    body->setMoment(moment);
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShapeCircle::create(radius, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShapeBox::create(size, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    PhysicsBody* body = create();
    // With unusable points the body is still returned, just without a shape; its mass stays 0,
    // which effectiveMass() passes on as 1.
    if (PhysicsShapePolygon* shape = PhysicsShapePolygon::create(points, count, material, offset))
        body->addShape(shape);
    return body;
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShapeEdgeSegment::create(a, b, material, border));
    body->setDynamic(false);
    return body;
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShapeEdgeBox::create(size, material, border, offset));
    body->setDynamic(false);
    return body;
}

// Mass and moment are still 0 here, so Chipmunk starts with mass 1 and infinite moment until
// changed() sends real values.
bool PhysicsBody::init() {
    _cpBody = cpBodyNew(effectiveMass(), effectiveMoment());
    cpBodySetUserData(_cpBody, this);
    cpBodySetVelocityUpdateFunc(_cpBody, integrateVelocity);
    return true;
}

PhysicsBody::~PhysicsBody() {
    // The world holds a reference while the body is in its space, so by now
    // Chipmunk no longer knows this body.
    for (PhysicsShape* s : _shapes) s->detach();
    _shapes.clear();
    // Freed after the shapes are detached, so a shape still retained elsewhere does not point at a
    // freed body.
    if (_cpBody) cpBodyFree(_cpBody);
}

// Chipmunk needs a positive, finite mass. Zero, negative and NaN values all fail the first test
// and become 1; infinity becomes 1e30, which is practically immovable.
double PhysicsBody::effectiveMass() const {
    if (!(_mass > 0)) return 1.0;
    return std::isfinite(_mass) ? _mass : 1e30;
}

// A missing moment means infinite moment, so such a body moves but collisions do not turn it.
double PhysicsBody::effectiveMoment() const {
    if (!_rotationEnabled || !(_moment > 0)) return INFINITY;
    return _moment;
}

// _spaceWorld is asked when the body has left its world but still sits in that world's Chipmunk
// space. Only a body with neither is written to directly, as no step can be using it.
void PhysicsBody::changed() {
    if (_world) _world->bodyChanged(this);
    else if (_spaceWorld) _spaceWorld->bodyChanged(this);
    else applyToChipmunk();
}

void PhysicsBody::applyToChipmunk() {
    cpBodyType type = _dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    // The type goes first: Chipmunk accepts a mass only on a dynamic body, and switching the type
    // resets mass and moment.
    if (cpBodyGetType(_cpBody) != type) cpBodySetType(_cpBody, type);
    if (_dynamic) {
        cpBodySetMass(_cpBody, effectiveMass());
        cpBodySetMoment(_cpBody, effectiveMoment());
    }
}

// --- shapes ---

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (!shape) return nullptr;
    // Adding the same shape twice changes nothing, so its mass is not counted again.
    if (shape->getBody() == this) return shape;
    if (shape->getBody()) {
        log("PhysicsBody::addShape: the shape already belongs to another body");
        return nullptr;
    }
    _shapes.pushBack(shape);
    shape->attachTo(this, _cpBody);
    // Masks set on the body win; a shape keeps its own otherwise.
    if (_categoryBitmask != 0xFFFFFFFF) shape->setCategoryBitmask(_categoryBitmask);
    // The default values count as not set, so a body left at its defaults does not overwrite the
    // shape's own filters.
    if (_collisionBitmask != 0xFFFFFFFF) shape->setCollisionBitmask(_collisionBitmask);
    if (_contactTestBitmask != 0) shape->setContactTestBitmask(_contactTestBitmask);
    if (_group != 0) shape->setGroup(_group);
    if (addMassAndMoment) {
        _mass += shape->getMass();
        _moment += shape->getMoment();
    }
    changed();
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape, bool reduceMassAndMoment) {
    if (!shape || shape->getBody() != this) return;
    PhysicsWorld* world = _world ? _world : _spaceWorld;
    // Shapes cannot leave the space during a step, so the call is repeated afterwards. Both
    // objects are retained until then. If the removal was queued twice, the second run finds the
    // shape without this body and returns early.
    if (world && world->isLocked()) {
        retain();
        shape->retain();
        world->runAfterStep([this, shape, reduceMassAndMoment] {
            removeShape(shape, reduceMassAndMoment);
            shape->release();
            release();
        });
        return;
    }
    // The shape must leave the space before detach(), since Chipmunk refuses to change the body of
    // an active shape.
    if (world) world->shapeLeaving(shape);
    if (reduceMassAndMoment) {
        _mass -= shape->getMass();
        _moment -= shape->getMoment();
        if (_mass < 0) _mass = 0;
        if (_moment < 0) _moment = 0;
    }
    // Detaching comes before erasing, because erasing drops the body's reference and may destroy
    // the shape.
    shape->detach();
    _shapes.eraseObject(shape);
    changed();
}

void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
    // Loops over a copy because removeShape() erases from _shapes.
    RefVector<PhysicsShape> shapes = _shapes;
    for (PhysicsShape* s : shapes) removeShape(s, reduceMassAndMoment);
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (PhysicsShape* s : _shapes)
        if (s->getTag() == tag) return s;
    return nullptr;
}

// Applies just the difference: a shape going from 10 to 25 adds 15, whatever mass was set on the
// body by hand.
void PhysicsBody::shapeMassChanged(PhysicsShape* shape, float oldMass) {
    _mass += shape->getMass() - oldMass;
    if (_mass < 0) _mass = 0;
    changed();
}

// --- kind and mass ---

void PhysicsBody::setDynamic(bool dynamic) {
    if (_dynamic == dynamic) return;
    // Read before the flag flips, since getVelocity() returns _heldVelocity for a static body.
    // Chipmunk zeroes the velocity of a body that turns static, so the value is kept here and set
    // again on the way back.
    if (!dynamic) _heldVelocity = getVelocity();
    _dynamic = dynamic;
    changed();
    if (dynamic) setVelocity(_heldVelocity);
}

void PhysicsBody::setMass(float mass) {
    _mass = mass;
    changed();
}

void PhysicsBody::addMass(float mass) { setMass(_mass + mass); }

void PhysicsBody::setMoment(float moment) {
    _moment = moment;
    changed();
}

void PhysicsBody::addMoment(float moment) { setMoment(_moment + moment); }

void PhysicsBody::setRotationEnable(bool enable) {
    if (_rotationEnabled == enable) return;
    _rotationEnabled = enable;
    // Infinite moment stops new spin but not existing spin, so the current spin is cleared as
    // well.
    if (!enable) cpBodySetAngularVelocity(_cpBody, 0);
    changed();
}

// --- motion ---

void PhysicsBody::setVelocity(const Vec2& velocity) {
    // Chipmunk would treat a static body's velocity as a moving surface.
    if (!_dynamic) {
        _heldVelocity = velocity;
        return;
    }
    cpBodySetVelocity(_cpBody, cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    if (!_dynamic) return _heldVelocity;
    cpVect v = cpBodyGetVelocity(_cpBody);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (_dynamic && _rotationEnabled) cpBodySetAngularVelocity(_cpBody, radiansPerSecond);
}

float PhysicsBody::getAngularVelocity() const {
    return _dynamic ? static_cast<float>(cpBodyGetAngularVelocity(_cpBody)) : 0.0f;
}

// Changes velocity at once, without waiting for a step. An impulse of (10, 0) on mass 2 adds 5 to
// the x velocity; at offset (0, 1) the torque is 0 × 0 − 1 × 10 = −10, which is clockwise.
void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
    if (!_dynamic) return;
    // The body's settings may still wait for the step to end; use ours.
    double m = effectiveMass(), i = effectiveMoment();
    cpVect v = cpBodyGetVelocity(_cpBody);
    cpBodySetVelocity(_cpBody, cpvadd(v, cpvmult(cpv(impulse.x, impulse.y), 1.0 / m)));
    if (std::isfinite(i) && (offset.x != 0 || offset.y != 0)) {
        cpFloat torque = cpvcross(cpv(offset.x, offset.y), cpv(impulse.x, impulse.y));
        cpBodySetAngularVelocity(_cpBody, cpBodyGetAngularVelocity(_cpBody) + torque / i);
    }
}

void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
    _force += force;
    // The z part of offset × force: offset (2, 0) with force (0, 3) adds 6, counter-clockwise.
    // Repeated calls add up.
    _torque += offset.x * force.y - offset.y * force.x;
}

void PhysicsBody::resetForces() {
    _force = Vec2::ZERO;
    _torque = 0;
}

void PhysicsBody::applyTorque(float torque) { _torque += torque; }

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(_cpBody);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// Chipmunk angles are counter-clockwise radians, hence the minus: a quarter turn counter-clockwise
// reads −90.
float PhysicsBody::getRotation() const { return -radToDeg(static_cast<float>(cpBodyGetAngle(_cpBody))); }

// --- filtering ---

void PhysicsBody::setCategoryBitmask(uint32_t mask) {
    // Kept on the body too, so that addShape() can give the mask to shapes added later.
    _categoryBitmask = mask;
    for (PhysicsShape* s : _shapes) s->setCategoryBitmask(mask);
}

void PhysicsBody::setCollisionBitmask(uint32_t mask) {
    _collisionBitmask = mask;
    for (PhysicsShape* s : _shapes) s->setCollisionBitmask(mask);
}

void PhysicsBody::setContactTestBitmask(uint32_t mask) {
    _contactTestBitmask = mask;
    for (PhysicsShape* s : _shapes) s->setContactTestBitmask(mask);
}

void PhysicsBody::setGroup(int group) {
    _group = group;
    for (PhysicsShape* s : _shapes) s->setGroup(group);
}

// --- membership ---

void PhysicsBody::setEnabled(bool enable) {
    if (_enabled == enable) return;
    _enabled = enable;
    changed();
}

// One-way: nothing in this class clears _removed, unlike setEnabled(), which can be undone.
void PhysicsBody::removeFromWorld() {
    if (_removed) return;
    _removed = true;
    changed();
}

}  // namespace eng
