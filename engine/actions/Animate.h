#pragma once
// Plays an animation on a sprite: frame k shows from k × delay, over all
// loops; the last frame stays unless the animation restores the original.
// The animation is retained.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void applyTime(double time, bool end) override;

    Animation* getAnimation() const { return _animation; }
    // Index of the frame shown last, or -1 before the first step.
    int getCurrentFrameIndex() const { return _frameIndex; }

protected:
    void show(int64_t index);
    void restoreOriginal();

    Animation* _animation = nullptr;
    Sprite* _sprite = nullptr;
    SpriteFrame* _originalFrame = nullptr;  // retained while running
    int64_t _shown = -1;                    // position over all loops
    int _frameIndex = -1;
};

}  // namespace eng
