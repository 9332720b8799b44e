/*
 * Declares a node that collects coloured shapes as plain vertex lists and replays them each time
 * it is drawn. The draw calls accumulate, so code that animates a shape has to call clear() before
 * adding the new version. Angles are in radians, and rectangles are given by two opposite corners
 * rather than a corner and a size.
 */
#pragma once
// Immediate shapes kept until clear(): filled parts become triangles, outlines
// and lines become line segments, all in the node's space.
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class DrawNode : public Node {
public:
    // Used for dots and segment caps, and for circles asked for with fewer than 3 segments.
    static constexpr int kCircleSegments = 16;

    static DrawNode* create();
    bool init() override;

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* verts, int count, bool closePolygon, const Color4F& color);
    // Filled (fillColor may be transparent) with an outline of borderWidth when > 0.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* poli, int count, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    // Unscaled form: passes 1 for both axis scales, which gives a true circle.
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    const Color4F& color) {
        drawCircle(center, radius, angle, segments, drawLineToCenter, 1, 1, color);
    }
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments, const Color4F& color) {
        drawSolidCircle(center, radius, angle, segments, 1, 1, color);
    }
    // A thick segment with round ends (radius = half the thickness).
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    // One blend function covers both triangles and lines, and is read at draw time, so it also
    // affects shapes added earlier. init() sets it, so change it after create().
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setLineWidth(float w) { _lineWidth = w; }
    float getLineWidth() const { return _lineWidth; }

    // Node-space geometry, for tests.
    const std::vector<Vertex>& getTriangles() const { return _triangles; }
    const std::vector<Vertex>& getLines() const { return _lines; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // These three append to the lists below; addTriangle and addLine skip colours with zero alpha.
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addLine(const Vec2& a, const Vec2& b, const Color4B& color);
    void addFan(const Vec2* verts, int count, const Color4B& color);

    // Three consecutive vertices per triangle, with no indices or sharing.
    std::vector<Vertex> _triangles;
    // Two consecutive vertices per segment; a polyline repeats its inner points.
    std::vector<Vertex> _lines;
    BlendFunc _blendFunc;
    float _lineWidth = 1;
};

}  // namespace eng
