#pragma once
// A fading ribbon behind a moving point (the blade of the fruit game): each
// frame the node's position is recorded as a point when it has moved at least
// the minimum segment since the last one; points older than the fade time
// drop. Drawn as a textured strip of the stroke width, alpha falling with age.
// The texture is retained.
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Texture2D;

class MotionStreak : public Node {
public:
    struct Point {
        Vec2 pos;     // in the parent's space
        float age = 0;
    };

    MotionStreak();
    ~MotionStreak() override;

    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& textureFile);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void tintWithColor(const Color3B& color) { setColor(color); }
    // Forgets every point.
    void reset() { _points.clear(); }

    const std::vector<Point>& getPoints() const { return _points; }
    float getFadeTime() const { return _fade; }
    float getMinSeg() const { return _minSeg; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Kept for API compatibility; every point is recorded the same way.
    void setFastMode(bool on) { _fastMode = on; }
    bool isFastMode() const { return _fastMode; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    float _fade = 1, _minSeg = 0, _stroke = 1;
    bool _fastMode = false;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc;
    std::vector<Point> _points;
};

}  // namespace eng
