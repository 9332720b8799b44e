/*
 * Moves a node in a straight line by an offset or to a point. The start stores the position, then
 * each update first takes in outside changes, writes the new position and remembers it for the
 * next comparison. Two moves on one node see each other's writes as outside changes, so offsets of
 * 10 and 5 end at 15.
 */
#include "engine/actions/MoveActions.h"

#include "engine/core/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    return autoreleased(a);
}

bool MoveBy::initWithDuration(double duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(static_cast<float>(_duration), _delta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(static_cast<float>(_duration), -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = _originalStart = _previousPosition = target->getPosition();
}

// Needs a target. If the last step wrote x = 10 and the node is now at 13, the base moves by 3.
// The caller must then update _previousPosition, or the same change would be counted again next
// time.
void MoveBy::absorbOutsideChanges() {
    _startPosition += _target->getPosition() - _previousPosition;
}

void MoveBy::update(float t) {
    if (!_target) return;
    absorbOutsideChanges();
    const Vec2 p = _startPosition + _delta * t;
    _target->setPosition(p);
    _previousPosition = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    return autoreleased(a);
}

bool MoveTo::initWithDuration(double duration, const Vec2& position) {
    // Passes over MoveBy's init, as the offset is unknown until the start.
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(static_cast<float>(_duration), _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    // Measured at each start, so a repeated run sets out from wherever the node is then.
    _delta = _endPosition - target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    if (t != 1.0f) {  // an overshooting ease passes t > 1 before the end
        MoveBy::update(t);
        return;
    }
    // The exact point, plus whatever was moved from outside meanwhile.
    absorbOutsideChanges();
    const Vec2 outside = _startPosition - _originalStart;
    const Vec2 p = (outside == Vec2::ZERO) ? _endPosition : _endPosition + outside;
    _target->setPosition(p);
    _previousPosition = p;
}

}  // namespace eng
