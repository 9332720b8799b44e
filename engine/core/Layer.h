#pragma once
// Layers: content = window size, anchor (0.5, 0.5) not counted for the
// position (the position is the lower-left corner). A colour layer fills its
// content rect; a gradient layer blends from its start to its end colour
// along a direction (default (0, -1): start at the top).
#include "engine/core/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Colours of the corners bottom-left, bottom-right, top-left, top-right.
    virtual void cornerColors(Color4B out[4]) const;
    BlendFunc _blendFunc;
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool init() override;
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& c) { _startColor = c; }
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& c) { _endColor = c; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t o) { _startOpacity = o; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t o) { _endOpacity = o; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& v) { _direction = v; }
    const Vec2& getVector() const { return _direction; }

protected:
    void cornerColors(Color4B out[4]) const override;
    Color3B _startColor = Color3B::BLACK, _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _direction{0, -1};
};

}  // namespace eng
