/*
 * Runs one inner action again and again along a single growing time line. applyTime() subtracts
 * the completed runs from the total time, starts and stops the inner action around each run, and
 * can pass through several runs in one call. _innerRunning marks an inner action that was started
 * and not yet stopped. Repeat finishes when its count is reached; RepeatForever has its own step()
 * and goes on until it is stopped.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* r = new Repeat();
    r->init(action, times);
    return autoreleased(r);
}

Repeat::~Repeat() { safeRelease(_inner); }

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: no action to repeat");
        times = 0;
    }
    _inner = action;
    safeRetain(_inner);
    _times = times;
    // Multiplied as double, so large counts don't overflow. Without an action the duration is 0
    // and the repeat completes in its first step.
    ActionInterval::initWithDuration(action ? static_cast<double>(_times) * action->getDuration() : 0.0);
    return true;
}

Repeat* Repeat::clone() const {
    return Repeat::create(_inner ? _inner->clone() : nullptr, static_cast<unsigned int>(_times));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner ? _inner->reverse() : nullptr;
    if (!r) return nullptr;
    return Repeat::create(r, static_cast<unsigned int>(_times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runs = 0;
    _innerRunning = false;
    if (_inner && _times > 0) {
        // The first run starts here, later ones in applyTime(). The flag goes up first, so a
        // stop() called during the start also stops the inner action.
        _innerRunning = true;
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (_innerRunning) {
        // Cleared before the call, so a nested stop() doesn't stop the inner action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// Turns a fraction back into seconds for callers that drive update(); step() hands its time to
// applyTime() directly.
void Repeat::update(float t) { applyTime(t * _duration, t >= 1.0f); }

void Repeat::applyTime(double time, bool end) {
    if (!_inner) return;
    // The inner action may cause this repeat to be released, yet the members are still read below.
    RefGuard keep(this);
    const double d = _inner->getDuration();
    while (_runs < _times && _target) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
            if (!_target) return;
        }
        // With runs of 1 s and a time of 2.5, the first two runs end on local times 2.5 and 1.5
        // and the third gets 0.5. The tolerance can end a run slightly early, which would make the
        // next local time negative; max() holds it at 0.
        const double local = std::max(0.0, time - static_cast<double>(_runs) * d);
        // `end` completes all runs still due in this call, and so does an inner action of no
        // length: 3 times an instant fires three times in one step.
        const bool runEnd = end || d <= 0 || local + kActionEpsilon >= d;
        if (!runEnd) {
            _inner->applyTime(local, false);
            return;
        }
        _inner->applyTime(local, true);
        // The inner action stopped this repeat, and stop() has already dealt with it.
        if (!_target || !_innerRunning) return;
        _innerRunning = false;
        _inner->stop();
        ++_runs;
    }
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = new RepeatForever();
    r->init(action);
    return autoreleased(r);
}

RepeatForever::~RepeatForever() { safeRelease(_inner); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) log("RepeatForever: no action to repeat");
    _inner = action;
    safeRetain(_inner);
    ActionInterval::initWithDuration(0);
    return true;
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner ? _inner->clone() : nullptr); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner ? _inner->reverse() : nullptr;
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runs = 0;
    _innerRunning = false;
    if (_inner) {
        _innerRunning = true;
        _inner->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// Like the base step() but without its completion test, which a duration of 0 would meet at once.
void RepeatForever::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else if (dt > 0) {
        _elapsed += dt;
    }
    applyTime(_elapsed, false);
}

void RepeatForever::applyTime(double time, bool) {
    if (!_inner) return;
    RefGuard keep(this);
    const double d = _inner->getDuration();
    // An action of no length runs once a step; anything else follows the clock.
    bool ranInstant = false;
    while (_target) {
        if (!_innerRunning) {
            // With d <= 0 the run always ends, so the loop would spin forever without this exit.
            // The next call starts the inner action again.
            if (d <= 0 && ranInstant) return;
            _innerRunning = true;
            _inner->startWithTarget(_target);
            if (!_target) return;
        }
        const double local = std::max(0.0, time - static_cast<double>(_runs) * d);
        const bool runEnd = d <= 0 || local + kActionEpsilon >= d;
        if (!runEnd) {
            _inner->applyTime(local, false);
            return;
        }
        _inner->applyTime(local, true);
        if (!_target || !_innerRunning) return;
        _innerRunning = false;
        _inner->stop();
        ++_runs;
        ranInstant = d <= 0;
    }
}

}  // namespace eng
