/*
 * Turns shape calls into two vertex lists in the node's own space, one for filled triangles and
 * one for line segments. Public draw methods build corner points, convert the float colour to
 * bytes and pass both down to addTriangle, addLine or addFan, which append to the lists. Nothing
 * reaches the renderer until draw(), which copies the lists through the current transform and
 * opacity. The lists persist between frames, so shapes are added once and stay until clear().
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Clamps before scaling so that out-of-range components cannot wrap in the byte cast; 0.5 gives
// 127.5, which rounds to 128.
Color4B to4B(const Color4F& c) {
    auto to8 = [](float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255)); };
    return Color4B(to8(c.r), to8(c.g), to8(c.b), to8(c.a));
}

// Points on an ellipse, starting at angle (radians) and going round without repeating the first
// one. Fewer than 3 segments falls back to kCircleSegments, so the result is never empty. With
// center (0, 0), radius 10, angle 0, 4 segments and scales of 1 it gives about (10, 0), (0, 10),
// (-10, 0), (0, -10).
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, int segments, float sx, float sy) {
    if (segments < 3) segments = DrawNode::kCircleSegments;
    std::vector<Vec2> pts;
    pts.reserve(size_t(segments));
    const float step = 2 * kPi / float(segments);
    for (int i = 0; i < segments; ++i) {
        float a = angle + step * float(i);
        pts.emplace_back(center.x + radius * std::cos(a) * sx, center.y + radius * std::sin(a) * sy);
    }
    return pts;
}

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::init() {
    if (!Node::init()) return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

// Fully transparent triangles are dropped here, so an invisible fill costs no vertices. Vertices
// go in by threes, which the Triangles command depends on.
void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    if (color.a == 0) return;
    _triangles.push_back(Vertex{a, color, {}});
    _triangles.push_back(Vertex{b, color, {}});
    _triangles.push_back(Vertex{c, color, {}});
}

void DrawNode::addLine(const Vec2& a, const Vec2& b, const Color4B& color) {
    if (color.a == 0) return;
    _lines.push_back(Vertex{a, color, {}});
    _lines.push_back(Vertex{b, color, {}});
}

// Splits a polygon into triangles that share verts[0]: four corners give (0, 1, 2) and (0, 2, 3).
// This fills the outline exactly only if the polygon is convex. Fewer than 3 points add nothing.
void DrawNode::addFan(const Vec2* verts, int count, const Color4B& color) {
    for (int i = 1; i + 1 < count; ++i) addTriangle(verts[0], verts[i], verts[i + 1], color);
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    // The half size has a floor of 0.5, so a pointSize of 0 still gives a 1 × 1 square.
    float h = std::max(0.5f, pointSize * 0.5f);
    drawSolidRect(point - Vec2(h, h), point + Vec2(h, h), color);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addLine(origin, destination, to4B(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(v, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(v, 4, color);
}

void DrawNode::drawPoly(const Vec2* verts, int count, bool closePolygon, const Color4F& color) {
    if (!verts || count < 2) return;
    Color4B c = to4B(color);
    for (int i = 0; i + 1 < count; ++i) addLine(verts[i], verts[i + 1], c);
    // Two points are already joined by the loop; closing them would add the same line again.
    if (closePolygon && count > 2) addLine(verts[count - 1], verts[0], c);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 3) return;
    addFan(verts, count, to4B(fillColor));
    if (borderWidth > 0) drawPoly(verts, count, true, borderColor);
}

void DrawNode::drawSolidPoly(const Vec2* poli, int count, const Color4F& color) {
    if (!poli || count < 3) return;
    addFan(poli, count, to4B(color));
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    auto pts = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    drawPoly(pts.data(), int(pts.size()), true, color);
    if (drawLineToCenter) addLine(pts[0], center, to4B(color));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    auto pts = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    addFan(pts.data(), int(pts.size()), to4B(color));
}

// The body is a rectangle, with a dot at each end for the round caps. From (0, 0) to (10, 0) with
// radius 2, n is (0, 2) and the corners are (0, ±2) and (10, ±2).
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Color4B c = to4B(color);
    Vec2 d = (to - from).getNormalized();
    // Without a direction there is no perpendicular to widen along, so a zero-length segment
    // becomes one dot.
    if (d == Vec2::ZERO) {
        drawDot(from, radius, color);
        return;
    }
    Vec2 n(-d.y * radius, d.x * radius);
    addTriangle(from + n, from - n, to + n, c);
    addTriangle(to + n, from - n, to - n, c);
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    auto pts = circlePoints(pos, radius, 0, kCircleSegments, 1, 1);
    addFan(pts.data(), int(pts.size()), to4B(color));
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, to4B(color));
}

void DrawNode::clear() {
    _triangles.clear();
    _lines.clear();
}

// Opacity is applied to the copies, not to the stored vertices, so later opacity or transform
// changes show without drawing the shapes again.
void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    float opacity = getDisplayedOpacity() / 255.0f;
    auto emit = [&](CommandKind kind, const std::vector<Vertex>& src) {
        if (src.empty()) return;
        RenderCommand cmd = makeCommand(kind, nullptr, _blendFunc, transform);
        cmd.vertices.reserve(src.size());
        for (const Vertex& v : src) {
            Color4B c = v.color;
            c.a = uint8_t(std::lround(c.a * opacity));
            cmd.vertices.push_back(Vertex{transform.apply(v.pos), c, v.tex});
        }
        renderer.addCommand(std::move(cmd));
    };
    // Triangles are submitted before lines whatever the order of the draw calls was, and an empty
    // list submits no command.
    emit(CommandKind::Triangles, _triangles);
    emit(CommandKind::Lines, _lines);
}

}  // namespace eng
