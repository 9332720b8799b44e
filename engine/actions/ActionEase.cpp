/*
 * Bends the timing of another action: the tween functions map progress from 0 to 1 onto curves,
 * and ActionEase runs an inner action at the bent time. A step given to update as a fraction goes
 * on to applyTime as seconds; applyTime passes it through ease() and hands the inner action that
 * share of its own duration. The inner action is held from initWithAction to the destructor, and
 * gets time only between startWithTarget and stop.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

namespace eng {

namespace tween {

namespace {
constexpr float kHalfPi = kPi / 2.0f;
// Makes backIn dip to about -0.1 near t = 0.42 before it climbs to 1.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float sineIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
float sineOut(float t) { return std::sin(t * kHalfPi); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

float backIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t) {
    const float s = kBackOvershoot;
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    const float t2 = t * 2.0f;
    if (t2 < 1.0f) return 0.5f * t2 * t2 * ((s + 1.0f) * t2 - s);
    const float u = t2 - 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

// Four parabolas that meet at height 1. 7.5625 is 2.75 squared, so the first reaches 1 at t =
// 1/2.75; the next ones bottom out at 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(t * 2.0f);
    return 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
}

float elasticIn(float t, float period) {
    if (period == 0) period = 0.3f;
    // A quarter period of shift puts the sine at -1 when u is 0, so the curve lands on exactly 1
    // at t = 1.
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
}

float elasticOut(float t, float period) {
    if (period == 0) period = 0.3f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticInOut(float t, float period) {
    if (period == 0) period = 0.3f * 1.5f;
    const float s = period / 4.0f;
    const float u = t * 2.0f - 1.0f;
    if (u < 0) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
    return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * 2.0f * kPi / period) * 0.5f + 1.0f;
}

float easeIn(float t, float rate) { return std::pow(t, rate); }
// Rate 0 would divide by zero, so it counts as already finished.
float easeOut(float t, float rate) { return rate != 0 ? std::pow(t, 1.0f / rate) : 1.0f; }

float easeInOut(float t, float rate) {
    const float t2 = t * 2.0f;
    if (t2 < 1.0f) return 0.5f * std::pow(t2, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t2, rate);
}

}  // namespace tween

ActionEase::~ActionEase() { safeRelease(_inner); }

bool ActionEase::initWithAction(ActionInterval* action) {
    // Null is logged but accepted: the ease then lasts 0 seconds and its steps do nothing.
    if (!action) log("ActionEase: no action to ease");
    _inner = action;
    safeRetain(_inner);
    ActionInterval::initWithDuration(action ? action->getDuration() : 0.0);
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerRunning = false;
    if (_inner) {
        // Set before the inner start, so a stop() arriving during that start still reaches the
        // inner action.
        _innerRunning = true;
        _inner->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (_innerRunning) {
        // Cleared first, so a nested stop() cannot stop the inner action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) { applyTime(t * _duration, t >= 1.0f); }

void ActionEase::applyTime(double time, bool end) {
    if (!_inner || !_innerRunning) return;
    // Keeps this ease alive if the inner step drops the last other reference to it.
    RefGuard keep(this);
    // A zero duration counts as finished, which also avoids dividing by it.
    const double t = (end || _duration <= 0) ? 1.0 : time / _duration;
    float e;
    // The ends bypass the curve because some miss them: elasticIn(0) with period 0.3 is about
    // -0.0005, not 0.
    if (t >= 1.0) {
        e = 1.0f;
    } else if (t <= 0.0) {
        e = 0.0f;
    } else {
        e = ease(static_cast<float>(t));
    }
    // The eased share may leave 0 to 1: backIn(0.5) is about -0.088, so a 2 second inner action is
    // given -0.175 seconds.
    _inner->applyTime(static_cast<double>(e) * _inner->getDuration(), end);
}

namespace {
// The inner action's reverse wrapped in the mirrored ease, or null.
template <class E>
ActionEase* reversedWith(ActionInterval* inner) {
    ActionInterval* r = inner ? inner->reverse() : nullptr;
    return r ? E::create(r) : nullptr;
}
template <class E>
ActionEase* reversedWith(ActionInterval* inner, float param) {
    ActionInterval* r = inner ? inner->reverse() : nullptr;
    return r ? E::create(r, param) : nullptr;
}
}  // namespace

// Played backwards, an in curve is its out curve: 1 - sineIn(1 - t) equals sineOut(t). In-out
// curves are their own mirror.
ActionEase* EaseSineIn::reverse() const { return reversedWith<EaseSineOut>(_inner); }
ActionEase* EaseSineOut::reverse() const { return reversedWith<EaseSineIn>(_inner); }
ActionEase* EaseSineInOut::reverse() const { return reversedWith<EaseSineInOut>(_inner); }
ActionEase* EaseBackIn::reverse() const { return reversedWith<EaseBackOut>(_inner); }
ActionEase* EaseBackOut::reverse() const { return reversedWith<EaseBackIn>(_inner); }
ActionEase* EaseBackInOut::reverse() const { return reversedWith<EaseBackInOut>(_inner); }
ActionEase* EaseBounceIn::reverse() const { return reversedWith<EaseBounceOut>(_inner); }
ActionEase* EaseBounceOut::reverse() const { return reversedWith<EaseBounceIn>(_inner); }
ActionEase* EaseBounceInOut::reverse() const { return reversedWith<EaseBounceInOut>(_inner); }
ActionEase* EaseIn::reverse() const { return reversedWith<EaseOut>(_inner, _param); }
ActionEase* EaseOut::reverse() const { return reversedWith<EaseIn>(_inner, _param); }
ActionEase* EaseInOut::reverse() const { return reversedWith<EaseInOut>(_inner, _param); }
ActionEase* EaseElasticIn::reverse() const { return reversedWith<EaseElasticOut>(_inner, _param); }
ActionEase* EaseElasticOut::reverse() const { return reversedWith<EaseElasticIn>(_inner, _param); }
ActionEase* EaseElasticInOut::reverse() const { return reversedWith<EaseElasticInOut>(_inner, _param); }

}  // namespace eng
