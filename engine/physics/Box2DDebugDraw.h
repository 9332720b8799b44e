#pragma once
// Box2D's debug drawing through the engine renderer: outlines and half-alpha
// fills of shapes, joints, boxes and centres of mass, at a fixed number of
// points per metre. Point it at the renderer and the drawing layer's
// transform, then call the world's DebugDraw() (drawWorld does both), after
// the layer's own drawing.
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"

namespace eng {

class Node;
class Renderer;

class Box2DDebugDraw : public b2Draw {
public:
    static constexpr uint32 ALL_FLAGS = e_shapeBit | e_jointBit | e_aabbBit | e_pairBit | e_centerOfMassBit;
    static constexpr int CIRCLE_SEGMENTS = 16;

    explicit Box2DDebugDraw(float pointsPerMetre = 32.0f);

    float getRatio() const { return _ratio; }

    // Where primitives go until end(); null renderer = nowhere.
    void begin(Renderer* renderer, const AffineTransform& transform, const Node* node = nullptr);
    void end() { _renderer = nullptr; }
    void drawWorld(b2World& world, Renderer& renderer, const AffineTransform& transform, const Node* node = nullptr);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    Vec2 toPoints(const b2Vec2& v) const;
    void emitOutline(const Vec2* points, int count, bool closed, const b2Color& color, const Vec2* extra = nullptr);
    void emitFill(const Vec2* points, int count, const b2Color& color, float alphaScale);

    float _ratio;
    Renderer* _renderer = nullptr;
    AffineTransform _transform;
    const Node* _node = nullptr;
};

}  // namespace eng
