/*
 * Moves a node along a cubic curve while letting other code move it too. At each update the
 * difference between the node's position and the last one written is added to the start, so the
 * whole remaining path shifts along. BezierTo reuses this by converting its absolute points to
 * relative ones at start.
 */
#include "engine/actions/BezierActions.h"

#include "engine/core/Node.h"

namespace eng {

namespace {
float cubic(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration, config);
    return autoreleased(a);
}

bool BezierBy::initWithDuration(double duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    // _config stays as given for clone and reverse, while _curve may be rewritten at start.
    _config = _curve = config;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(static_cast<float>(_duration), _config); }

BezierBy* BezierBy::reverse() const {
    // The same path walked back from its end.
    BezierConfig r;
    // The control points swap and are measured from the old end: (0, 10), (10, 10) with end (10,
    // 0) becomes (0, 10), (-10, 10) with end (-10, 0).
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    r.endPosition = -_config.endPosition;
    return BezierBy::create(static_cast<float>(_duration), r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _curve = _config;
    if (!target) return;
    _startPosition = _originalStart = _previousPosition = target->getPosition();
}

Vec2 BezierBy::curveAt(float t) const {
    if (t == 1.0f) return _curve.endPosition;
    return {cubic(0, _curve.controlPoint_1.x, _curve.controlPoint_2.x, _curve.endPosition.x, t),
            cubic(0, _curve.controlPoint_1.y, _curve.controlPoint_2.y, _curve.endPosition.y, t)};
}

void BezierBy::write(const Vec2& p) {
    _target->setPosition(p);
    // Positions must be set through here; otherwise the next update would take the action's own
    // move for an outside one.
    _previousPosition = p;
}

void BezierBy::update(float t) {
    if (!_target) return;
    // If (5, 0) was written last and the node is now at (8, 0), the start moves by (3, 0).
    _startPosition += _target->getPosition() - _previousPosition;
    write(_startPosition + curveAt(t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithDuration(duration, config);
    return autoreleased(a);
}

BezierTo* BezierTo::clone() const { return BezierTo::create(static_cast<float>(_duration), _config); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    const Vec2 s = target->getPosition();
    // With the node at (10, 0), an absolute end of (30, 0) becomes (20, 0). Reading _config keeps
    // a restart correct from a new position.
    _curve.controlPoint_1 = _config.controlPoint_1 - s;
    _curve.controlPoint_2 = _config.controlPoint_2 - s;
    _curve.endPosition = _config.endPosition - s;
}

void BezierTo::update(float t) {
    if (!_target) return;
    if (t != 1.0f) {
        BezierBy::update(t);
        return;
    }
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 outside = _startPosition - _originalStart;
    // Writes the given end directly, since start + (end - start) may round. An outside shift of
    // (3, 0) still counts: end (30, 0) becomes (33, 0).
    write(outside == Vec2::ZERO ? _config.endPosition : _config.endPosition + outside);
}

}  // namespace eng
