/*
 * Draws part of a sprite, chosen by a percentage, either as a cut rectangle or as a pie swept
 * around the midpoint. The setters clamp their input, so the drawing code can rely on fractions in
 * 0..1. draw picks the shape; both paths work in node space, take texture coordinates from the
 * sprite's own quad, and hand the renderer vertices already transformed. The midpoint serves both
 * shapes: the bar grows from it, the pie turns about it.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace eng {

ProgressTimer::ProgressTimer() { _anchorPoint = Vec2(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() { safeRelease(_sprite); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->initWithSprite(sprite);
    p->autorelease();
    return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    Node::init();
    setSprite(sprite);
    return true;
}

// The new sprite is retained before the old one is released. The content size is copied even when
// the sprite is unchanged, so setting the same sprite again picks up a new size.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite != _sprite) {
        safeRetain(sprite);
        safeRelease(_sprite);
        _sprite = sprite;
    }
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& m) { _midpoint = Vec2(clampf(m.x, 0, 1), clampf(m.y, 0, 1)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) { _barChangeRate = Vec2(clampf(r.x, 0, 1), clampf(r.y, 0, 1)); }

void ProgressTimer::setPercentage(float percentage) { _percentage = clampf(percentage, 0, 100); }

// With rate 1 and 25 percent the fraction is 0.25; midpoint 0 starts it at 0, midpoint 0.5 at
// 0.375, so it grows both ways from the middle. Rate 0 keeps the axis at full size.
Rect ProgressTimer::getVisibleRect() const {
    float p = _percentage / 100.0f;
    float fx = 1 - _barChangeRate.x * (1 - p), fy = 1 - _barChangeRate.y * (1 - p);
    float sx = _midpoint.x * (1 - fx), sy = _midpoint.y * (1 - fy);
    float w = _contentSize.width, h = _contentSize.height;
    return Rect(sx * w, sy * h, fx * w, fy * h);
}

namespace {

// Texture coordinates of a node-space point inside the sprite's quad
// (an axis-aligned rect whose corner coordinates may be rotated or flipped).
Tex2F uvAt(const Vec2 q[4], const Tex2F uv[4], const Vec2& p) {
    // s and t are the point's fractions along the quad's two edges. Adding both edge vectors to
    // corner 0's coordinates keeps rotated or flipped regions right, since u may then change along
    // y. A zero-size quad gives 0 instead of dividing by zero.
    float qw = q[1].x - q[0].x, qh = q[2].y - q[0].y;
    float s = qw != 0 ? (p.x - q[0].x) / qw : 0, t = qh != 0 ? (p.y - q[0].y) / qh : 0;
    return {uv[0].u + (uv[1].u - uv[0].u) * s + (uv[2].u - uv[0].u) * t,
            uv[0].v + (uv[1].v - uv[0].v) * s + (uv[2].v - uv[0].v) * t};
}

}  // namespace

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0) return;
    if (_type == Type::BAR) drawBar(renderer, transform);
    else drawRadial(renderer, transform);
}

namespace {
Color4B tint(const Node* self, const Sprite* sprite) {
    Color3B a = self->getDisplayedColor(), b = sprite->getColor();
    // Multiplies two 0..255 channels with rounding: 255 leaves the other unchanged, and 128 with
    // 128 gives 64.
    auto mul = [](uint8_t x, uint8_t y) { return uint8_t((unsigned(x) * y + 127) / 255); };
    return Color4B(mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(self->getDisplayedOpacity(), sprite->getOpacity()));
}
}  // namespace

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& transform) {
    Vec2 q[4];
    Tex2F quv[4];
    if (!_sprite->getQuad(q, quv)) return;
    Rect vis = getVisibleRect();
    // The quad can be smaller than the content box, so the visible rect is cut to it; without this
    // the texture coordinates would run outside the sprite's region.
    float x1 = std::max(vis.getMinX(), q[0].x), x2 = std::min(vis.getMaxX(), q[1].x);
    float y1 = std::max(vis.getMinY(), q[0].y), y2 = std::min(vis.getMaxY(), q[2].y);
    if (x2 <= x1 || y2 <= y1) return;
    Vec2 local[4] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    Vec2 world[4];
    Tex2F uv[4];
    for (int i = 0; i < 4; ++i) {
        uv[i] = uvAt(q, quv, local[i]);
        world[i] = transform.apply(local[i]);
    }
    RenderCommand cmd = makeQuad(_sprite->getTexture(), world, uv, tint(this, _sprite), _sprite->getBlendFunc());
    cmd.transform = transform;
    renderer.addCommand(std::move(cmd));
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& transform) {
    Vec2 q[4];
    Tex2F quv[4];
    if (!_sprite->getQuad(q, quv)) return;
    float w = _contentSize.width, h = _contentSize.height;
    if (w <= 0 || h <= 0) return;
    const float twoPi = 2 * kPi;
    float sweep = twoPi * _percentage / 100.0f;
    Vec2 c(_midpoint.x * w, _midpoint.y * h);
    // Angle clockwise from straight up (counter-clockwise when reversed).
    auto dirOf = [&](float a) { return Vec2(_reverse ? -std::sin(a) : std::sin(a), std::cos(a)); };
    // The inverse of dirOf, moved to 0..2 pi. atan2 gets x first so that zero is straight up
    // rather than to the right.
    auto angleOf = [&](const Vec2& p) {
        Vec2 d = p - c;
        float a = std::atan2(_reverse ? -d.x : d.x, d.y);
        return a < 0 ? a + twoPi : a;
    };
    // Walks from the centre along the angle to the nearest box side. In a 100 by 100 box with a
    // central midpoint, a quarter turn gives t = 50 and the point (100, 50).
    auto edgePoint = [&](float a) {
        Vec2 d = dirOf(a);
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (w - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (h - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
        if (t > 1e29f) t = 0;
        return c + d * t;
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& p : {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)}) {
        float a = angleOf(p);
        // Only corners strictly inside the sweep join the rim; the end points are added
        // separately. At 25 percent of that box the rim is (50, 100), (100, 100), (100, 50).
        if (a > 0 && a < sweep) corners.emplace_back(a, p);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Vec2> rim{edgePoint(0)};
    for (const auto& [a, p] : corners) rim.push_back(p);
    rim.push_back(edgePoint(std::min(sweep, twoPi)));

    RenderCommand cmd;
    cmd.kind = CommandKind::Triangles;
    cmd.node = this;
    cmd.texture = _sprite->getTexture();
    cmd.blend = _sprite->getBlendFunc();
    cmd.transform = transform;
    cmd.globalZ = _globalZOrder;
    Color4B color = tint(this, _sprite);
    auto vertex = [&](const Vec2& p) { return Vertex{transform.apply(p), color, uvAt(q, quv, p)}; };
    cmd.vertices.push_back(vertex(c));
    for (const Vec2& p : rim) cmd.vertices.push_back(vertex(p));
    // A fan around vertex 0, the centre: the three rim points above make two triangles. At 100
    // percent the last rim point meets the first and closes the shape.
    for (size_t i = 1; i + 1 < cmd.vertices.size(); ++i) {
        cmd.indices.push_back(0);
        cmd.indices.push_back(uint16_t(i));
        cmd.indices.push_back(uint16_t(i + 1));
    }
    renderer.addCommand(std::move(cmd));
}

}  // namespace eng
