#pragma once
// Cubic Bézier moves. BezierBy's points are relative to the start; BezierTo's
// are absolute and turned relative at start. Both stack like moves.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace eng {

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(double duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The relative point of the curve at t (the curve starts at (0, 0)).
    Vec2 curveAt(float t) const;
    void write(const Vec2& p);

    BezierConfig _config;  // as given
    BezierConfig _curve;   // relative, in use
    Vec2 _startPosition;
    Vec2 _originalStart;
    Vec2 _previousPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
};

}  // namespace eng
