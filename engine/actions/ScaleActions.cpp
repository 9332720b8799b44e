/*
 * Changes a node's x and y scales linearly from their values at start. ScaleTo has its end scales
 * from creation, while ScaleBy multiplies them out at each start and then relies on ScaleTo's
 * update(). The start must therefore come before the first update.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/core/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(a);
}

bool ScaleTo::initWithDuration(double duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(static_cast<float>(_duration), _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Only the end itself snaps: an overshooting ease passes t > 1 first.
    if (t == 1.0f) {
        _target->setScaleX(_endX);
        _target->setScaleY(_endY);
        return;
    }
    _target->setScaleX(_startX + _deltaX * t);
    _target->setScaleY(_startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    // Stores the factors as end scales for now; startWithTarget() replaces them with real ones.
    a->ScaleTo::initWithDuration(duration, scaleX, scaleY);
    a->_byX = scaleX;
    a->_byY = scaleY;
    return autoreleased(a);
}

// Copies the factors, since _endX and _endY hold products once the action has started.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(static_cast<float>(_duration), _byX, _byY); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 4 becomes 0.25, which undoes it. A factor of 0 has no reciprocal and stays 0,
    // which avoids a division by zero.
    return ScaleBy::create(static_cast<float>(_duration), _byX != 0 ? 1.0f / _byX : 0.0f,
                           _byY != 0 ? 1.0f / _byY : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    // Bypasses ScaleTo's start, which would take the differences before the end scales are
    // computed.
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // A scale of 2 with factor 1.5 ends at 3 and passes 2.5 halfway. A second run starts from 3
    // and ends at 4.5.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

}  // namespace eng
