/*
 * Offers a jump by an offset and, derived from it, a jump to a fixed point that finds its offset
 * when it starts.
 */
#pragma once
// Jumps: a straight move plus n arcs of height h; they stack like moves.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace eng {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(double duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 0;
    // Base of the line: the position at start plus outside changes since.
    Vec2 _startPosition;
    // Stays fixed during a run, so JumpTo can subtract it from the base.
    Vec2 _originalStart;
    // What the last step wrote; a node found elsewhere was moved from outside.
    Vec2 _previousPosition;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(double duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _endPosition;
};

}  // namespace eng
