/*
 * Wraps one or more Chipmunk shapes per engine shape and keeps the unscaled geometry they came
 * from. Each init() stores its parameters and then calls finishInit(), which has the subclass
 * build its Chipmunk shapes and then gives them the material. They start without a body;
 * attachTo() and detach() set and clear it. When the scale changes, applyScale() stores it and
 * rebuildGeometry() recomputes the existing shapes from the unscaled data, so repeated scaling
 * does not accumulate error.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"

namespace eng {

namespace {

cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }

// Chipmunk rejects degenerate geometry with a hard assert; keep sizes sane.
float safeLength(float v) { return std::isfinite(v) && v > 1e-4f ? v : 1e-4f; }

}  // namespace

PhysicsShape::~PhysicsShape() {
    for (cpShape* s : _cpShapes) cpShapeFree(s);
}

// The order matters: applyMaterial() loops over the shapes that buildShapes() has just created. A
// subclass must store its geometry and material before calling this.
void PhysicsShape::finishInit() {
    buildShapes();
    applyMaterial();
}

void PhysicsShape::applyMaterial() {
    for (cpShape* s : _cpShapes) {
        cpShapeSetElasticity(s, _material.restitution);
        cpShapeSetFriction(s, _material.friction);
        // Lets code that receives a Chipmunk shape find its way back to this wrapper. Density is
        // not passed on here; it reaches Chipmunk through the body's mass.
        cpShapeSetUserData(s, this);
    }
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    // Taken before the material changes, because the body corrects its total by new mass minus old
    // mass.
    float oldMass = getMass();
    _material = material;
    applyMaterial();
    if (_body) _body->shapeMassChanged(this, oldMass);
}

void PhysicsShape::setDensity(float density) {
    PhysicsMaterial m = _material;
    m.density = density;
    // Goes through setMaterial() so that the attached body hears of the mass change.
    setMaterial(m);
}

void PhysicsShape::setRestitution(float restitution) {
    PhysicsMaterial m = _material;
    m.restitution = restitution;
    setMaterial(m);
}

void PhysicsShape::setFriction(float friction) {
    PhysicsMaterial m = _material;
    m.friction = friction;
    setMaterial(m);
}

float PhysicsShape::getMoment() const { return computeMoment(getMass()); }

// A shared non-zero group decides alone: positive collides, negative does not, and the masks are
// ignored. Otherwise both sides must accept the other. Categories 1 and 2 with collision masks 2
// and 1 collide; change the second mask to 4 and 1 & 4 is 0, so they pass through.
bool PhysicsShape::collisionAllowed(const PhysicsShape& a, const PhysicsShape& b) {
    if (a._group != 0 && a._group == b._group) return a._group > 0;
    return (a._categoryBitmask & b._collisionBitmask) != 0 && (b._categoryBitmask & a._collisionBitmask) != 0;
}

// Groups play no part here, and both shapes must ask for the other's category; a contact mask of 0
// on either side means no notification.
bool PhysicsShape::notificationAllowed(const PhysicsShape& a, const PhysicsShape& b) {
    return (a._categoryBitmask & b._contactTestBitmask) != 0 && (b._categoryBitmask & a._contactTestBitmask) != 0;
}

void PhysicsShape::attachTo(PhysicsBody* body, cpBody* cpb) {
    _body = body;
    for (cpShape* s : _cpShapes) cpShapeSetBody(s, cpb);
}

// The shapes must already be out of the space, because Chipmunk asserts when an active shape
// changes its body.
void PhysicsShape::detach() {
    _body = nullptr;
    for (cpShape* s : _cpShapes) cpShapeSetBody(s, nullptr);
}

void PhysicsShape::applyScale(float sx, float sy) {
    // Mirroring is dropped: a scale of −2 gives the same geometry as 2.
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    if (sx == _scaleX && sy == _scaleY) return;
    // Stored before the rebuild, which reads both values.
    _scaleX = sx;
    _scaleY = sy;
    rebuildGeometry();
}

// --- circle ---

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return createAutoreleased<PhysicsShapeCircle>(radius, material, offset);
}

bool PhysicsShapeCircle::init(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    _type = Type::Circle;
    _radius = radius;
    _material = material;
    _offset = offset;
    _area = calculateArea(radius);
    finishInit();
    return true;
}

float PhysicsShapeCircle::calculateArea(float radius) {
    // The 0 is the inner radius, so this is a solid disc and not a ring.
    return static_cast<float>(cpAreaForCircle(0, radius));
}

// The offset adds mass × distance² to the moment: mass 2 and radius 3 give 9 when centred, and 11
// at offset (1, 0).
float PhysicsShapeCircle::calculateMoment(float mass, float radius, const Vec2& offset) {
    return static_cast<float>(cpMomentForCircle(mass, 0, radius, toCp(offset)));
}

float PhysicsShapeCircle::computeMoment(float mass) const { return calculateMoment(mass, _radius, _offset); }

void PhysicsShapeCircle::buildShapes() {
    _cpShapes.push_back(cpCircleShapeNew(nullptr, safeLength(_radius), toCp(_offset)));
}

void PhysicsShapeCircle::rebuildGeometry() {
    // A circle stays a circle: the radius follows the horizontal scale.
    cpCircleShapeSetRadius(_cpShapes[0], safeLength(_radius * _scaleX));
    // The offset follows both axes: (1, 1) under scale (2, 3) moves to (2, 3), while a radius of
    // 10 becomes 20.
    cpCircleShapeSetOffset(_cpShapes[0], cpv(_offset.x * _scaleX, _offset.y * _scaleY));
}

// --- polygon and box ---

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                 const Vec2& offset, float radius) {
    return createAutoreleased<PhysicsShapePolygon>(points, count, material, offset, radius);
}

bool PhysicsShapePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset,
                               float radius) {
    // Checked before anything is stored or built, so a rejected polygon has no Chipmunk shape.
    if (!points || count < 3) {
        log("PhysicsShapePolygon: needs at least 3 points, got %d", count);
        return false;
    }
    _type = Type::Polygon;
    // The points are copied, so the caller's array need not outlive the call; rebuildGeometry()
    // and computeMoment() use the copy.
    _points.assign(points, points + count);
    _material = material;
    _offset = offset;
    _radius = radius;
    _area = calculateArea(points, count);
    finishInit();
    return true;
}

float PhysicsShapePolygon::calculateArea(const Vec2* points, int count) {
    std::vector<cpVect> v;
    for (int i = 0; i < count; ++i) v.push_back(toCp(points[i]));
    // Either winding: the area is the same.
    return static_cast<float>(std::fabs(cpAreaForPoly(count, v.data(), 0)));
}

// The offset is passed separately because _points are stored without it; the moment is therefore
// about the body's origin, not the polygon's centre.
float PhysicsShapePolygon::calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset) {
    std::vector<cpVect> v;
    for (int i = 0; i < count; ++i) v.push_back(toCp(points[i]));
    return static_cast<float>(cpMomentForPoly(mass, count, v.data(), toCp(offset), 0));
}

float PhysicsShapePolygon::computeMoment(float mass) const {
    return calculateMoment(mass, _points.data(), static_cast<int>(_points.size()), _offset);
}

void PhysicsShapePolygon::buildShapes() {
    std::vector<cpVect> v;
    for (const Vec2& p : _points) v.push_back(toCp(p));
    // Chipmunk takes the convex hull, so either winding works.
    _cpShapes.push_back(cpPolyShapeNew(nullptr, static_cast<int>(v.size()), v.data(),
                                       cpTransformTranslate(toCp(_offset)), _radius));
}

void PhysicsShapePolygon::rebuildGeometry() {
    std::vector<cpVect> v;
    for (const Vec2& p : _points) v.push_back(toCp(p));
    cpFloat sx = safeLength(_scaleX), sy = safeLength(_scaleY);
    // Scales each point and then adds the scaled offset: point (1, 1) with offset (10, 0) under
    // scale (2, 3) lands on (22, 3). The minimum scale keeps a node scaled to 0 from collapsing
    // the hull.
    cpTransform t = cpTransformNew(sx, 0, 0, sy, _offset.x * sx, _offset.y * sy);
    cpPolyShapeSetVerts(_cpShapes[0], static_cast<int>(v.size()), v.data(), t);
}

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material, const Vec2& offset,
                                         float radius) {
    return createAutoreleased<PhysicsShapeBox>(size, material, offset, radius);
}

bool PhysicsShapeBox::init(const Size& size, const PhysicsMaterial& material, const Vec2& offset, float radius) {
    // Half extents around the origin, so a 10 by 4 box spans −5 to 5 and −2 to 2 before the
    // offset. Zero or non-finite sizes become a tiny box.
    float w = safeLength(size.width) / 2, h = safeLength(size.height) / 2;
    const Vec2 corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    if (!PhysicsShapePolygon::init(corners, 4, material, offset, radius)) return false;
    // Set after the polygon init, which writes Type::Polygon. _size keeps the size asked for, even
    // where the corners used the minimum.
    _type = Type::Box;
    _size = size;
    return true;
}

// --- edges ---

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b,
                                                         const PhysicsMaterial& material, float border) {
    return createAutoreleased<PhysicsShapeEdgeSegment>(a, b, material, border);
}

bool PhysicsShapeEdgeSegment::init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border) {
    _type = Type::EdgeSegment;
    _a = a;
    _b = b;
    _material = material;
    _border = border;
    // The midpoint, so (0, 0) to (10, 4) gives (5, 2). It is not given to Chipmunk, as the end
    // points already hold the position.
    _offset = (a + b) / 2;
    finishInit();
    return true;
}

void PhysicsShapeEdgeSegment::buildShapes() {
    _cpShapes.push_back(cpSegmentShapeNew(nullptr, toCp(_a), toCp(_b), _border));
}

void PhysicsShapeEdgeSegment::rebuildGeometry() {
    // The end points move with the scale, but the border keeps its thickness.
    cpSegmentShapeSetEndpoints(_cpShapes[0], cpv(_a.x * _scaleX, _a.y * _scaleY), cpv(_b.x * _scaleX, _b.y * _scaleY));
}

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material, float border,
                                                 const Vec2& offset) {
    return createAutoreleased<PhysicsShapeEdgeBox>(size, material, border, offset);
}

bool PhysicsShapeEdgeBox::init(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset) {
    _type = Type::EdgeBox;
    _size = size;
    _material = material;
    _border = border;
    _offset = offset;
    finishInit();
    return true;
}

// Corners run counter-clockwise from the bottom left, scale included, so neighbours in the array
// share a side. Size 10 by 4 with offset (1, 0) at scale 1 runs from (−4, −2) to (6, 2).
void PhysicsShapeEdgeBox::corners(Vec2 out[4]) const {
    float w = _size.width / 2, h = _size.height / 2;
    out[0] = {(_offset.x - w) * _scaleX, (_offset.y - h) * _scaleY};
    out[1] = {(_offset.x + w) * _scaleX, (_offset.y - h) * _scaleY};
    out[2] = {(_offset.x + w) * _scaleX, (_offset.y + h) * _scaleY};
    out[3] = {(_offset.x - w) * _scaleX, (_offset.y + h) * _scaleY};
}

void PhysicsShapeEdgeBox::buildShapes() {
    Vec2 c[4];
    corners(c);
    // Four segments leave the inside hollow, so bodies can be kept within the box. The modulo
    // closes the last side back to corner 0.
    for (int i = 0; i < 4; ++i) _cpShapes.push_back(cpSegmentShapeNew(nullptr, toCp(c[i]), toCp(c[(i + 1) % 4]), _border));
}

void PhysicsShapeEdgeBox::rebuildGeometry() {
    Vec2 c[4];
    corners(c);
    // Visits the sides in the order buildShapes() created them, so each segment keeps its own
    // side.
    for (int i = 0; i < 4; ++i) cpSegmentShapeSetEndpoints(_cpShapes[static_cast<size_t>(i)], toCp(c[i]), toCp(c[(i + 1) % 4]));
}

}  // namespace eng
