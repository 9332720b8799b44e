/*
 * Turns a node by an angle or to one. startWithTarget() stores the start angle, and every step is
 * computed from it rather than from the previous step, so rounding doesn't build up. RotateTo also
 * settles its direction at start.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->initWithDuration(duration, deltaAngle);
    return autoreleased(a);
}

bool RotateBy::initWithDuration(double duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _delta = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const { return RotateBy::create(static_cast<float>(_duration), _delta); }

RotateBy* RotateBy::reverse() const { return RotateBy::create(static_cast<float>(_duration), -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotation(t == 1.0f ? _start + _delta : _start + _delta * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->initWithDuration(duration, angle);
    return autoreleased(a);
}

bool RotateTo::initWithDuration(double duration, float angle) {
    ActionInterval::initWithDuration(duration);
    _end = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return RotateTo::create(static_cast<float>(_duration), _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // 725 becomes 5 and -450 becomes -90.
    _start = std::fmod(target->getRotation(), 360.0f);  // keeps the sign
    _diff = _end - _start;
    // From 350 to 10 the difference is -340, corrected to 20, so the node turns forward through
    // 360. A difference of exactly 180 either way is left as it is.
    if (_diff > 180.0f) _diff -= 360.0f;
    if (_diff < -180.0f) _diff += 360.0f;
}

void RotateTo::update(float t) {
    if (!_target) return;
    // The interpolation above would finish at 370; the last step writes the requested 10, which
    // looks the same.
    _target->setRotation(t == 1.0f ? _end : _start + _diff * t);
}

}  // namespace eng
