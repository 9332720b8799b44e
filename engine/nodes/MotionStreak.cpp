/*
 * Records where the node has been and draws that path as a strip that fades towards its old end.
 * While the node is in a running scene, update() ages the points, drops expired ones and appends
 * the current position; draw() then widens the path into pairs of vertices. The points are kept
 * oldest first in the parent's space, so moving the node does not move the trail already laid.
 */
#include "engine/nodes/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

MotionStreak::MotionStreak() = default;
MotionStreak::~MotionStreak() { safeRelease(_texture); }

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    auto* m = new MotionStreak();
    if (m->initWithFade(fade, minSeg, stroke, color, textureFile)) {
        m->autorelease();
        return m;
    }
    // Not yet autoreleased at this point, so a failed object is deleted directly.
    delete m;
    return nullptr;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* m = new MotionStreak();
    if (m->initWithFade(fade, minSeg, stroke, color, texture)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // A missing cache passes a null texture on, and the initialiser accepts that.
    return initWithFade(fade, minSeg, stroke, color, cache ? cache->addImage(textureFile) : nullptr);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!Node::init()) return false;
    // draw() divides by _fade, so zero or negative times become a tiny positive one.
    _fade = fade > 0 ? fade : 0.0001f;
    _minSeg = minSeg < 0 ? 0 : minSeg;
    _stroke = stroke;
    _color = color;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    return true;
}

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // The new texture is retained before the old one is released, so the member never points at a
    // texture this node does not hold.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Ages and drops points first, so the distance test uses the newest survivor. Distance is measured
// from the last recorded point, not the last frame: with a minimum of 10 and steps of 4, the
// distances are 4, 8 and 12, and the third step records. remove_if keeps the order that the strip
// needs.
void MotionStreak::update(float dt) {
    for (auto& p : _points) p.age += dt;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age >= _fade; }),
                  _points.end());
    if (_points.empty() || _points.back().pos.distance(_position) >= _minSeg) _points.push_back(Point{_position, 0});
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_points.size() < 2) return;
    // Points live in the parent's space: undo the node's own transform.
    AffineTransform local = getNodeToParentTransform();
    // Appending the inverse cancels the node's own part of the transform. A node scaled to zero
    // has no inverse, so the full transform is used instead.
    AffineTransform parent = local.invertible() ? transform * local.inverse() : transform;

    RenderCommand cmd = makeCommand(CommandKind::TriangleStrip, _texture, _blendFunc, parent);
    cmd.color = Color4B(_color, getDisplayedOpacity());
    size_t n = _points.size();
    cmd.vertices.reserve(n * 2);
    float half = _stroke * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        // Perpendicular of the path around this point.
        Vec2 a = _points[i == 0 ? 0 : i - 1].pos, b = _points[i + 1 < n ? i + 1 : i].pos;
        Vec2 dir = (b - a).getNormalized();
        Vec2 normal(-dir.y, dir.x);
        // Falls from 1 when new to 0 at the fade time. An age of 0.25 with a fade of 1 gives 0.75,
        // or alpha 191 at full opacity.
        float life = 1.0f - _points[i].age / _fade;
        uint8_t alpha = uint8_t(std::lround(clampf(life, 0, 1) * getDisplayedOpacity()));
        Color4B c(_color, alpha);
        // Runs along the trail from 0 at the oldest point to 1 at the newest; three points get 0,
        // 0.5 and 1.
        float v = n > 1 ? float(i) / float(n - 1) : 0;
        cmd.vertices.push_back(Vertex{parent.apply(_points[i].pos + normal * half), c, Tex2F{0, v}});
        cmd.vertices.push_back(Vertex{parent.apply(_points[i].pos - normal * half), c, Tex2F{1, v}});
    }
    cmd.first = 0;
    cmd.count = int(cmd.vertices.size());
    renderer.addCommand(std::move(cmd));
}

}  // namespace eng
