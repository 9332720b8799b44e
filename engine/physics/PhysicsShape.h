/*
 * Holds the engine side of collision geometry: material, filter masks, scale and the list of
 * Chipmunk shapes that stand for one engine shape. The base class keeps the shared state, while
 * each concrete kind supplies its geometry and moment through three protected hooks. A body
 * attaches a shape. The world then pushes the node's scale into it, adds its Chipmunk shapes to
 * the space and records that in a flag on the shape. Filter settings stay here as plain numbers,
 * which the world reads when two shapes begin to touch.
 */
#pragma once
// The shapes a physics body is made of: circles, boxes, convex polygons and
// edges. Geometry is in points relative to the body; the world scales it with
// the node's world scale.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

// Forward declarations are enough because only pointers to these types appear here, so including
// this header does not pull in Chipmunk.
struct cpShape;
struct cpBody;

namespace eng {

class PhysicsBody;
class PhysicsWorld;

class PhysicsShape : public Ref {
public:
    enum class Type { Unknown, Circle, Box, Polygon, EdgeSegment, EdgeBox };

    ~PhysicsShape() override;

    Type getType() const { return _type; }
    // A plain pointer that does not keep the body alive. It is null until the shape is attached,
    // and the world's contact code treats a null body as not live.
    PhysicsBody* getBody() const { return _body; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    void setMaterial(const PhysicsMaterial& material);
    float getDensity() const { return _material.density; }
    void setDensity(float density);
    float getRestitution() const { return _material.restitution; }
    void setRestitution(float restitution);
    float getFriction() const { return _material.friction; }
    void setFriction(float friction);

    // Unscaled area, and the mass (density × area) and moment the shape adds
    // to its body.
    float getArea() const { return _area; }
    // Worked out on each call, so a new density shows at once. Density 2 and area 50 give 100. An
    // area of 0 gives 0 for any finite density.
    float getMass() const { return _material.density * _area; }
    float getMoment() const;
    const Vec2& getOffset() const { return _offset; }

    // Same non-zero group: positive always collide, negative never.
    void setGroup(int group) { _group = group; }
    int getGroup() const { return _group; }
    // The mask setters just store the value. The world compares masks when a contact begins, so a
    // change made while two shapes already touch has no effect on that contact until they part and
    // meet again.
    void setCategoryBitmask(uint32_t mask) { _categoryBitmask = mask; }
    uint32_t getCategoryBitmask() const { return _categoryBitmask; }
    void setCollisionBitmask(uint32_t mask) { _collisionBitmask = mask; }
    uint32_t getCollisionBitmask() const { return _collisionBitmask; }
    void setContactTestBitmask(uint32_t mask) { _contactTestBitmask = mask; }
    uint32_t getContactTestBitmask() const { return _contactTestBitmask; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Whether the two shapes' masks and groups let them push each other /
    // raise contact events.
    static bool collisionAllowed(const PhysicsShape& a, const PhysicsShape& b);
    // Asked separately from collisionAllowed, so a pair may raise events while passing through
    // each other, or push apart without raising any.
    static bool notificationAllowed(const PhysicsShape& a, const PhysicsShape& b);

    // --- used by the body and the world ---
    const std::vector<cpShape*>& chipmunkShapes() const { return _cpShapes; }
    void attachTo(PhysicsBody* body, cpBody* cpb);
    void detach();
    // Rebuilds the geometry for the node's absolute world scale.
    void applyScale(float sx, float sy);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    bool isInSpace() const { return _inSpace; }
    // Records the state and moves nothing. The caller must already have added or removed every
    // Chipmunk shape in the list, because the world relies on this flag to avoid adding one twice.
    void setInSpace(bool in) { _inSpace = in; }

protected:
    PhysicsShape() = default;
    // Makes the Chipmunk shapes for the current geometry and scale.
    virtual void buildShapes() = 0;
    virtual void rebuildGeometry() = 0;
    // Takes the mass as an argument so that the result does not depend on where the mass came
    // from.
    virtual float computeMoment(float mass) const = 0;
    void finishInit();
    void applyMaterial();

    Type _type = Type::Unknown;
    PhysicsBody* _body = nullptr;
    PhysicsMaterial _material;
    Vec2 _offset;
    float _area = 0;
    // Starts at 1, meaning unscaled, until the world applies the node's scale.
    float _scaleX = 1, _scaleY = 1;
    int _group = 0;
    uint32_t _categoryBitmask = 0xFFFFFFFF;
    uint32_t _collisionBitmask = 0xFFFFFFFF;
    // Starts with no bits, so it shares none with any category until code sets some. The category
    // and collision masks start with every bit set.
    uint32_t _contactTestBitmask = 0;
    int _tag = 0;
    bool _inSpace = false;
    // A list, because one engine shape can need several Chipmunk shapes. The world adds and
    // removes them together, which is why a single _inSpace flag covers them all.
    std::vector<cpShape*> _cpShapes;
};

class PhysicsShapeCircle : public PhysicsShape {
public:
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                      const Vec2& offset = Vec2::ZERO);
    bool init(float radius, const PhysicsMaterial& material, const Vec2& offset);
    float getRadius() const { return _radius; }
    static float calculateArea(float radius);
    static float calculateMoment(float mass, float radius, const Vec2& offset = Vec2::ZERO);

protected:
    void buildShapes() override;
    void rebuildGeometry() override;
    float computeMoment(float mass) const override;
    float _radius = 0;
};

class PhysicsShapePolygon : public PhysicsShape {
public:
    static PhysicsShapePolygon* create(const Vec2* points, int count, const PhysicsMaterial& material = PhysicsMaterial(),
                                       const Vec2& offset = Vec2::ZERO, float radius = 0);
    bool init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset, float radius);
    int getPointsCount() const { return static_cast<int>(_points.size()); }
    // Bounds are checked by at(). With 4 points, 0 to 3 are valid. An index of -1 becomes a huge
    // size_t and throws std::out_of_range just as 4 does.
    Vec2 getPoint(int i) const { return _points.at(static_cast<size_t>(i)); }
    static float calculateArea(const Vec2* points, int count);
    static float calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset = Vec2::ZERO);

protected:
    void buildShapes() override;
    void rebuildGeometry() override;
    float computeMoment(float mass) const override;
    std::vector<Vec2> _points;
    float _radius = 0;
};

// Overrides none of the hooks, so building, scaling and moment are the polygon's. Since _size is
// private to this class, the polygon code cannot change it when the scale changes.
class PhysicsShapeBox : public PhysicsShapePolygon {
public:
    static PhysicsShapeBox* create(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                   const Vec2& offset = Vec2::ZERO, float radius = 0);
    bool init(const Size& size, const PhysicsMaterial& material, const Vec2& offset, float radius);
    const Size& getSize() const { return _size; }

private:
    Size _size;
};

// Edges have no area: they add no mass and suit static bodies.
class PhysicsShapeEdgeSegment : public PhysicsShape {
public:
    static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                           const PhysicsMaterial& material = PhysicsMaterial(), float border = 1);
    bool init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border);
    Vec2 getPointA() const { return _a; }
    Vec2 getPointB() const { return _b; }

protected:
    void buildShapes() override;
    void rebuildGeometry() override;
    // Zero for any mass, so an edge gives a body no resistance to turning.
    float computeMoment(float) const override { return 0; }
    Vec2 _a, _b;
    float _border = 1;
};

// Derives straight from PhysicsShape, so it must not be cast to PhysicsShapeBox or
// PhysicsShapePolygon even though it also has a size.
class PhysicsShapeEdgeBox : public PhysicsShape {
public:
    static PhysicsShapeEdgeBox* create(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                       float border = 1, const Vec2& offset = Vec2::ZERO);
    bool init(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset);
    const Size& getSize() const { return _size; }

protected:
    void buildShapes() override;
    void rebuildGeometry() override;
    float computeMoment(float) const override { return 0; }
    // The caller must pass room for four points. The 4 in the parameter is not enforced, as the
    // array decays to a pointer.
    void corners(Vec2 out[4]) const;
    Size _size;
    float _border = 1;
};

}  // namespace eng
