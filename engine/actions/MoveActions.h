#pragma once
// Timed moves. Both stack: any change of the position made elsewhere since
// the last step is added to the move's base, so two moves and outside
// setPosition calls add up.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(double duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const Vec2& getDelta() const { return _delta; }

protected:
    // Follows outside changes since the last step into the base position.
    void absorbOutsideChanges();

    Vec2 _delta;
    Vec2 _startPosition;     // base, including outside changes
    Vec2 _originalStart;     // position at start
    Vec2 _previousPosition;  // what the last step wrote
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(double duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _endPosition;
};

}  // namespace eng
