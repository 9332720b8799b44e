/*
 * Plays its members in order on one time line. init() fixes the start offset of each member, and
 * applyTime() starts the current one, gives it its local time, and on its end stops it and goes on
 * to the next in the same call. _current and _currentStarted hold the place between calls, and
 * stop() uses them to stop a member that is under way.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->init(actions);
    return autoreleased(s);
}

Sequence* Sequence::create(const RefVector<FiniteTimeAction>& actions) { return create(actions.raw()); }

Sequence* Sequence::createWithVariableList(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> list;
    // The argument list must end with a null, as nothing else tells va_arg where to stop.
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) list.push_back(a);
    return create(list);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        // Members after a null are dropped: {a, null, b} keeps just a.
        if (!a) break;
        a->retain();
        _actions.push_back(a);
        // Members of 1, 2 and 3 s get offsets 0, 1 and 3 and a total of 6. Offsets aren't computed
        // again, so a member's duration must be set before this.
        _offsets.push_back(total);
        total += a->getDuration();
    }
    ActionInterval::initWithDuration(total);
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Both the order and the members are reversed; create() then builds new offsets.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            log("Sequence::reverse: a member has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) {
        // Cleared first, so a nested stop() doesn't reach the member twice.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) { applyTime(t * _duration, t >= 1.0f); }

void Sequence::applyTime(double time, bool end) {
    RefGuard keep(this);
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            // Members start when they are reached, from the node's state then.
            _currentStarted = true;
            a->startWithTarget(_target);
            if (!_target) return;
        }
        const double d = a->getDuration();
        // With members of 1 and 2 s and a time of 1.25, the first one ends, then the second starts
        // and gets 0.25. max() covers a member that ended within the tolerance, just before the
        // next offset.
        const double local = std::max(0.0, time - _offsets[_current]);
        // `end` finishes the current member and all later ones in order, so none is skipped even
        // after one long frame.
        const bool memberEnd = end || d <= 0 || local + kActionEpsilon >= d;
        if (!memberEnd) {
            a->applyTime(local, false);
            return;
        }
        a->applyTime(local, true);
        // A member may have stopped this sequence (RemoveSelf, a callback).
        if (!_target || !_currentStarted) return;
        _currentStarted = false;
        a->stop();
        ++_current;
    }
}

}  // namespace eng
