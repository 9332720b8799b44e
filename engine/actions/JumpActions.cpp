/*
 * Moves a node along a straight line and lifts it by parabolic hops on the way. startWithTarget()
 * records the node's position, and update() adds whatever others moved since its last write to the
 * base of the line. JumpTo works out its offset at start and lets JumpBy do the steps until t is
 * exactly 1.
 */
#include "engine/actions/JumpActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration, delta, height, jumps);
    return autoreleased(a);
}

bool JumpBy::initWithDuration(double duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(static_cast<float>(_duration), _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const {
    return JumpBy::create(static_cast<float>(_duration), -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = _originalStart = _previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    _startPosition += _target->getPosition() - _previousPosition;
    Vec2 p = _startPosition + _delta * t;
    if (t != 1.0f) {
        // f is the progress within the current hop. With 2 jumps, t = 0.25 gives f = 0.5 and 4 *
        // 0.5 * 0.5 = 1, the full height; t = 0.5 gives f = 0, back on the line.
        const float f = std::fmod(t * static_cast<float>(_jumps), 1.0f);
        p.y += _height * 4.0f * f * (1.0f - f);
    }
    _target->setPosition(p);
    _previousPosition = p;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration, position, height, jumps);
    return autoreleased(a);
}

bool JumpTo::initWithDuration(double duration, const Vec2& position, float height, int jumps) {
    // The zero offset holds until startWithTarget() knows where the node is.
    JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps);
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(static_cast<float>(_duration), _endPosition, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (!target) return;
    _delta = _endPosition - target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target) return;
    if (t != 1.0f) {
        JumpBy::update(t);
        return;
    }
    _startPosition += _target->getPosition() - _previousPosition;
    // Sums what others added since the start. With an end of (100, 0) and an outside shift of (5,
    // 0) the node lands on (105, 0).
    const Vec2 outside = _startPosition - _originalStart;
    const Vec2 p = (outside == Vec2::ZERO) ? _endPosition : _endPosition + outside;
    _target->setPosition(p);
    _previousPosition = p;
}

}  // namespace eng
