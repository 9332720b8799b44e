/*
 * Shakes a node around a base position that follows the node's other movement. startWithTarget
 * records the base, update folds outside moves into it and places the node at a new random offset,
 * and stop removes the last offset before the base class lets go of the target.
 */
#include "core/FShake.h"

#include "engine/base/Random.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {
// [lo, hi) from the C-style rand() face, as the shake has always drawn it.
float randomIn(float lo, float hi) {
    // The divisor is 2 to the power 31. With lo -10, hi 10 and r 0.75 the result is 5.
    const double r = static_cast<double>(RandomSource::getInstance().rand()) / 2147483648.0;
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * r);
}
}  // namespace

FShake* FShake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

FShake* FShake::actionWithDuration(float duration, float strengthX, float strengthY) {
    auto* a = new FShake();
    a->initWithDuration(duration, strengthX, strengthY);
    return autoreleased(a);
}

bool FShake::initWithDuration(float duration, float strengthX, float strengthY) {
    ActionInterval::initWithDuration(duration);
    _strengthX = strengthX;
    _strengthY = strengthY;
    _lastX = _lastY = 0;
    return true;
}

FShake* FShake::clone() const { return actionWithDuration(static_cast<float>(_duration), _strengthX, _strengthY); }

void FShake::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _lastX = _lastY = 0;
    if (target) _base = _placed = target->getPosition();
}

void FShake::update(float) {
    if (!_target) return;
    // Whatever else moved the target since the last step carries over.
    _base += _target->getPosition() - _placed;
    const float x = randomIn(-_strengthX, _strengthX);
    const float y = randomIn(-_strengthY, _strengthY);
    _placed = _base + Vec2(x, y);
    _target->setPosition(_placed);
    _lastX = x;
    _lastY = y;
}

void FShake::stop() {
    if (_target) {
        // With base 100, last placed 104 and the node since moved to 110, it ends at 106: the
        // outside move of 6 stays.
        _target->setPosition(_base + (_target->getPosition() - _placed));
        _lastX = _lastY = 0;
    }
    ActionInterval::stop();
}
