/*
 * Translates Box2D's drawing callbacks into line and triangle commands for the engine renderer.
 * begin() stores the renderer, transform and node that the later callbacks share, and end() clears
 * the renderer so that further callbacks emit nothing. Each callback converts metres to
 * transformed points with toPoints(), then passes them to emitOutline(), emitFill() or both.
 */
#include "engine/physics/Box2DDebugDraw.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

Color4B toColor(const b2Color& c, float alphaScale = 1.0f) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

// Box2D's test bed draws the frame axes 0.4 m long.
constexpr float kAxisLength = 0.4f;

}  // namespace

Box2DDebugDraw::Box2DDebugDraw(float pointsPerMetre) : _ratio(pointsPerMetre) { SetFlags(ALL_FLAGS); }

void Box2DDebugDraw::begin(Renderer* renderer, const AffineTransform& transform, const Node* node) {
    _renderer = renderer;
    _transform = transform;
    _node = node;
}

// The world keeps its pointer to this object after the call, so this object must outlive any later
// DebugDraw() on that world. begin() has to come before DebugDraw(), because callbacks without a
// renderer are dropped.
void Box2DDebugDraw::drawWorld(b2World& world, Renderer& renderer, const AffineTransform& transform, const Node* node) {
    world.SetDebugDraw(this);
    begin(&renderer, transform, node);
    world.DebugDraw();
    end();
}

// The ratio is applied first, then the layer transform: at 32 points per metre, (2, 1) becomes
// (64, 32) before the transform.
Vec2 Box2DDebugDraw::toPoints(const b2Vec2& v) const { return _transform.apply(Vec2(v.x * _ratio, v.y * _ratio)); }

// Builds a list of separate segments, two vertices each. extra, when given, must hold two points;
// they form one more segment in the same command.
void Box2DDebugDraw::emitOutline(const Vec2* points, int count, bool closed, const b2Color& color, const Vec2* extra) {
    if (!_renderer || count < 2) return;
    RenderCommand cmd;
    cmd.kind = CommandKind::Lines;
    cmd.node = _node;
    cmd.transform = _transform;
    cmd.globalZ = _node ? _node->getGlobalZOrder() : 0;
    cmd.color = toColor(color);
    // Four closed points give 4 segments and 8 vertices; two open points give 1 segment. The
    // modulo below joins the last point back to the first.
    int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        cmd.vertices.push_back(Vertex{points[i], cmd.color, {}});
        cmd.vertices.push_back(Vertex{points[(i + 1) % count], cmd.color, {}});
    }
    if (extra) {
        cmd.vertices.push_back(Vertex{extra[0], cmd.color, {}});
        cmd.vertices.push_back(Vertex{extra[1], cmd.color, {}});
    }
    _renderer->addCommand(std::move(cmd));
}

void Box2DDebugDraw::emitFill(const Vec2* points, int count, const b2Color& color, float alphaScale) {
    // Fewer than three points enclose no area, so nothing is queued.
    if (!_renderer || count < 3) return;
    RenderCommand cmd;
    cmd.kind = CommandKind::Triangles;
    cmd.node = _node;
    cmd.transform = _transform;
    cmd.globalZ = _node ? _node->getGlobalZOrder() : 0;
    cmd.color = toColor(color, alphaScale);
    for (int i = 0; i < count; ++i) cmd.vertices.push_back(Vertex{points[i], cmd.color, {}});
    // A fan: Box2D's polygons are convex.
    for (int i = 1; i + 1 < count; ++i) {
        // Every triangle shares vertex 0: a quad gives 0, 1, 2 and 0, 2, 3.
        cmd.indices.push_back(0);
        cmd.indices.push_back(static_cast<uint16_t>(i));
        cmd.indices.push_back(static_cast<uint16_t>(i + 1));
    }
    _renderer->addCommand(std::move(cmd));
}

void Box2DDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<Vec2> pts;
    for (int32 i = 0; i < vertexCount; ++i) pts.push_back(toPoints(vertices[i]));
    emitOutline(pts.data(), static_cast<int>(pts.size()), true, color);
}

void Box2DDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<Vec2> pts;
    for (int32 i = 0; i < vertexCount; ++i) pts.push_back(toPoints(vertices[i]));
    // The fill is queued before the outline so that the outline comes later in submission order.
    emitFill(pts.data(), static_cast<int>(pts.size()), color, 0.5f);
    emitOutline(pts.data(), static_cast<int>(pts.size()), true, color);
}

void Box2DDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    Vec2 pts[CIRCLE_SEGMENTS];
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / CIRCLE_SEGMENTS;
        // Points are placed around the circle in metres and then converted one by one, so a layer
        // transform with uneven scale shows it as an ellipse.
        pts[i] = toPoints(center + radius * b2Vec2(std::cos(a), std::sin(a)));
    }
    emitOutline(pts, CIRCLE_SEGMENTS, true, color);
}

void Box2DDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    Vec2 pts[CIRCLE_SEGMENTS];
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / CIRCLE_SEGMENTS;
        pts[i] = toPoints(center + radius * b2Vec2(std::cos(a), std::sin(a)));
    }
    emitFill(pts, CIRCLE_SEGMENTS, color, 0.5f);
    // The spoke from the centre to the rim along axis makes the body's rotation visible.
    const Vec2 axisLine[2] = {toPoints(center), toPoints(center + radius * axis)};
    emitOutline(pts, CIRCLE_SEGMENTS, true, color, axisLine);
}

void Box2DDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    const Vec2 pts[2] = {toPoints(p1), toPoints(p2)};
    emitOutline(pts, 2, false, color);
}

void Box2DDebugDraw::DrawTransform(const b2Transform& xf) {
    // At 32 points per metre each axis is 12.8 points long before the transform; x is drawn red
    // and y green.
    const Vec2 xAxis[2] = {toPoints(xf.p), toPoints(xf.p + kAxisLength * xf.q.GetXAxis())};
    const Vec2 yAxis[2] = {toPoints(xf.p), toPoints(xf.p + kAxisLength * xf.q.GetYAxis())};
    emitOutline(xAxis, 2, false, b2Color(1, 0, 0));
    emitOutline(yAxis, 2, false, b2Color(0, 1, 0));
}

void Box2DDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // size is in points; a square dot around p.
    Vec2 c = toPoints(p);
    // The offsets are added after conversion, so the dot keeps its size whatever the ratio or the
    // layer's scale.
    float h = size / 2;
    const Vec2 quad[4] = {c + Vec2(-h, -h), c + Vec2(h, -h), c + Vec2(h, h), c + Vec2(-h, h)};
    emitFill(quad, 4, color, 1.0f);
}

}  // namespace eng
