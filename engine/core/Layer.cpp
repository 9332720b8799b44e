/*
 * Builds window-sized layers and draws the coloured ones as a single untextured quad. The init
 * functions go through Layer::init, which sets the window size, before the colours and the final
 * size are stored. At draw time LayerColor::draw asks the virtual cornerColors for four colours,
 * so the gradient replaces that one step and shares the rest. The colours are worked out anew on
 * each draw, so a changed opacity or direction shows at the next one.
 */
#include "engine/core/Layer.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

// --- Layer ---

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    // Scaling and rotation still turn about the centre, while the position names the lower-left
    // corner.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- LayerColor ---

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _color = Color3B(color.r, color.g, color.b);
    _opacity = color.a;
    // Must follow Layer::init, which has just set the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::cornerColors(Color4B out[4]) const {
    Color3B c = getDisplayedColor();
    Color4B all(c.r, c.g, c.b, getDisplayedOpacity());
    for (int i = 0; i < 4; ++i) out[i] = all;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    float w = _contentSize.width, h = _contentSize.height;
    // A layer with a zero side has no area, so it adds no command.
    if (w == 0 || h == 0) return;
    Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({w, 0}), transform.apply({0, h}),
                       transform.apply({w, h})};
    Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color4B colors[4];
    cornerColors(colors);
    RenderCommand cmd = makeQuad(nullptr, corners, uv, colors[0], _blendFunc);
    // makeQuad takes one colour for the whole quad, so the vertices are recoloured here; this
    // relies on them coming in the order of the corners.
    for (int i = 0; i < 4 && i < int(cmd.vertices.size()); ++i) cmd.vertices[size_t(i)].color = colors[i];
    cmd.transform = transform;
    renderer.addCommand(std::move(cmd));
}

// --- LayerGradient ---

LayerGradient* LayerGradient::create() { return createAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    if (layer->initWithColor(start, end, direction)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    // The layer's own opacity starts at 255 because the start and end alphas are kept apart and
    // multiplied by it later; passing start.a here would count it twice.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _direction = direction;
    return true;
}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // Corners in [-1, 1]^2; each takes the colour at its projection on the
    // direction, scaled so that the extreme corners get exactly start / end.
    static const Vec2 corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    float len = _direction.length();
    // A zero direction has no unit vector and falls back to top-to-bottom.
    Vec2 u = len > 0 ? _direction / len : Vec2(0, -1);
    // The largest projection a corner can have on u: 1 for a straight direction, about 1.414 for a
    // diagonal.
    float reach = std::fabs(u.x) + std::fabs(u.y);
    float layerOpacity = getDisplayedOpacity() / 255.f;
    for (int i = 0; i < 4; ++i) {
        // With direction (0, -1) the top corners project to -1 and give 0, the bottom ones to 1
        // and give 1. For (1, 1) the bottom-right corner projects to 0 and gives 0.5.
        float f = (corner[i].dot(u) + reach) / (2 * reach);  // 0 = start, 1 = end
        // Rounds to nearest: half way from 0 to 255 is 127.5, stored as 128.
        auto mix = [f](float a, float b) { return static_cast<uint8_t>(std::lround(a + (b - a) * f)); };
        out[i] = Color4B(mix(_startColor.r, _endColor.r), mix(_startColor.g, _endColor.g),
                         mix(_startColor.b, _endColor.b),
                         mix(_startOpacity * layerOpacity, _endOpacity * layerOpacity));
    }
}

}  // namespace eng
