#pragma once
// A progress bar over a sprite: only part of the sprite is drawn. Per axis
// the visible fraction is f = 1 − r(1 − p/100), starting at m(1 − f) of the
// size (midpoint 0 grows from the left / bottom). Its box is the sprite's;
// the sprite is retained, not a child.
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    ProgressTimer();
    ~ProgressTimer() override;
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }

    // Bar type: the drawn part of the content rect, in node space.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void drawBar(Renderer& renderer, const AffineTransform& transform);
    void drawRadial(Renderer& renderer, const AffineTransform& transform);

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    Vec2 _midpoint = Vec2(0.5f, 0.5f);
    Vec2 _barChangeRate = Vec2(1, 1);
    float _percentage = 0;
    bool _reverse = false;
};

}  // namespace eng
