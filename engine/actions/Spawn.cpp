/*
 * Runs its members side by side on a shared clock. startWithTarget() starts them in list order,
 * and applyTime() passes the same time to those still running, stopping each at its own end.
 * _running records which members are under way, so that neither applyTime() nor stop() touches one
 * that has ended.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->init(actions);
    return autoreleased(s);
}

Spawn* Spawn::create(const RefVector<FiniteTimeAction>& actions) { return create(actions.raw()); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    // Stays 0 for an empty list, so the spawn completes in its first step.
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        a->retain();
        _actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    _running.assign(_actions.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            log("Spawn::reverse: a member has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _running.assign(_actions.size(), false);
    RefGuard keep(this);
    // Starting a member may stop the spawn, so the target is tested before each one.
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        // Set before the start, so that a stop() called from inside it includes this member.
        _running[i] = true;
        _actions[i]->startWithTarget(_target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_running[i]) {
            _running[i] = false;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) { applyTime(t * _duration, t >= 1.0f); }

void Spawn::applyTime(double time, bool end) {
    RefGuard keep(this);
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        // An ended member gets no more updates; what it last wrote stays on the node.
        if (!_running[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const double d = a->getDuration();
        // With members of 1 and 3 s, the first ends at time 1 while the second runs on to 3. `end`
        // completes whatever is still running, and a member of no length ends on the first call.
        const bool memberEnd = end || d <= 0 || time + kActionEpsilon >= d;
        a->applyTime(time, memberEnd);
        // The member stopped the whole spawn, and stop() has already handled the others.
        if (!_target || !_running[i]) return;
        if (memberEnd) {
            // Cleared before stop(), so a stop of the spawn from within it passes this member
            // over.
            _running[i] = false;
            a->stop();
        }
    }
}

}  // namespace eng
