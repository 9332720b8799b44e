/*
 * Animates a progress bar's percentage over an action's duration. startWithTarget resolves the
 * target to a ProgressTimer and keeps the pointer; each update then writes an interpolated value
 * through setPercentage, which clamps it to 0..100. One action reads its start value from the bar,
 * the other is given both ends and so can be reversed.
 */
#include "engine/ui/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/ui/ProgressTimer.h"

namespace eng {

namespace {
// Null for a null target too, but only a node of another kind is logged.
ProgressTimer* barOf(Node* target, const char* who) {
    auto* bar = dynamic_cast<ProgressTimer*>(target);
    if (target && !bar) log("%s: the target is not a progress timer", who);
    return bar;
}

// Returns the end itself from t = 1 on, so rounding cannot leave the bar just short of it. From 20
// to 80, t = 0.5 gives 50.
float between(float from, float to, float t) { return t >= 1.0f ? to : from + (to - from) * t; }
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration, percent);
    return autoreleased(a);
}

bool ProgressTo::initWithDuration(double duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(static_cast<float>(_duration), _to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _bar = barOf(target, "ProgressTo");
    // Read anew at every start, so a clone or a rerun begins from the bar's current value.
    if (_bar) _from = _bar->getPercentage();
}

void ProgressTo::update(float t) {
    if (_target && _bar) _bar->setPercentage(between(_from, _to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration, fromPercent, toPercent);
    return autoreleased(a);
}

bool ProgressFromTo::initWithDuration(double duration, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(duration);
    _from = fromPercent;
    _to = toPercent;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return ProgressFromTo::create(static_cast<float>(_duration), _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(static_cast<float>(_duration), _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _bar = barOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    if (_target && _bar) _bar->setPercentage(between(_from, _to, t));
}

}  // namespace eng
