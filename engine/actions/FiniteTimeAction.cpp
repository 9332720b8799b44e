/*
 * Keeps the clock of timed actions and turns it into calls of update(). An interval's step() adds
 * up frame times and passes the total through applyTime(), while an instant fires once and is
 * done. Starting either again clears its done flag for another run.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

namespace eng {

void FiniteTimeAction::applyTime(double time, bool end) {
    if (end || _duration <= 0) {
        update(1.0f);
        return;
    }
    // Not clamped: eases that overshoot pass times beyond the ends.
    update(static_cast<float>(time / _duration));
}

bool ActionInterval::initWithDuration(double d) {
    setDuration(d);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else if (dt > 0) {
        _elapsed += dt;
    }
    const bool end = _duration <= 0 || _elapsed + kActionEpsilon >= _duration;
    // Set before applyTime(), so code called from update() already sees the action as done.
    if (end) _done = true;
    RefGuard keep(this);
    applyTime(_elapsed, end);
}

bool ActionInterval::isDone() const { return _done; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    RefGuard keep(this);
    update(1.0f);
}

// Fires without testing _done, so the caller must call it once per start.
void ActionInstant::applyTime(double, bool) {
    _done = true;
    update(1.0f);
}

}  // namespace eng
