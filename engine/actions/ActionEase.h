/*
 * Gives interval actions a curve for their progress through one abstract base and a set of small
 * concrete classes. ActionEase holds the inner action and leaves the curve to the pure virtual
 * ease(), which the concrete classes answer by forwarding to the matching tween function. Two
 * templates sit between them and supply create and clone: one for curves that need nothing but t,
 * one for curves that also carry a number. A clone clones its inner action too, so the two eases
 * don't share one inner action.
 */
#pragma once
// Eases: wrap an interval action (retained) and reshape its progress. Every
// ease gives exactly 0 at the start and exactly 1 at the end.
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

namespace tween {
// These functions work on plain numbers: progress goes in, reshaped progress comes out. No action
// or node is involved, so they can be called without creating an ease.
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// The elastic curves take a period as their second argument and the three after them a rate. Both
// are plain floats, so the compiler won't notice if one is passed for the other.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
}  // namespace tween

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    // The create functions below don't check this result, so they hand back an ease whatever it
    // returns. Clone may pass null here, when the ease being cloned has no inner action.
    bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _inner; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void applyTime(double time, bool end) override;
    // Declared again as pure to narrow the return type: cloning through an ActionEase pointer
    // gives an ActionEase without a cast.
    ActionEase* clone() const override = 0;
    // Null means the ease has no reverse. The concrete eases below override this, but a new one
    // that doesn't will return null, so callers must check.
    ActionEase* reverse() const override { return nullptr; }

    // The reshaped progress for t strictly between 0 and 1.
    virtual float ease(float t) const = 0;

protected:
    // Null until an action has been given; the clone methods test for that before they clone it.
    ActionInterval* _inner = nullptr;
    bool _innerRunning = false;
};

// Shared create/clone for eases without parameters.
template <class Derived>
class SimpleEase : public ActionEase {
public:
    // The result is autoreleased, so a caller that wants to keep it must retain it or hand it to
    // something that does.
    static Derived* create(ActionInterval* action) {
        auto* e = new Derived();
        e->initWithAction(action);
        return autoreleased(e);
    }
    // (Derived is incomplete here, so no covariant return.)
    ActionEase* clone() const override { return Derived::create(_inner ? _inner->clone() : nullptr); }
};

// Eases with a rate (a power) or a period.
template <class Derived>
class ParamEase : public ActionEase {
public:
    // The parameter is stored after initWithAction has run, so during that call _param is still 0.
    // Initialization must not depend on it.
    static Derived* create(ActionInterval* action, float param) {
        auto* e = new Derived();
        e->initWithAction(action);
        e->_param = param;
        return autoreleased(e);
    }
    // Goes through Derived::create, so the copy has the concrete type and the same parameter even
    // though the return type is the base.
    ActionEase* clone() const override { return Derived::create(_inner ? _inner->clone() : nullptr, _param); }

protected:
    // The derived class decides the meaning: EaseIn, EaseOut and EaseInOut read it as the rate,
    // the elastic eases as the period.
    float _param = 0;
};

// The class passes itself as the template argument, so the inherited create builds and returns an
// EaseSineIn. A new ease without a parameter follows this pattern: ease() plus, where it has one,
// reverse().
class EaseSineIn : public SimpleEase<EaseSineIn> {
public:
    float ease(float t) const override { return tween::sineIn(t); }
    ActionEase* reverse() const override;
};

class EaseSineOut : public SimpleEase<EaseSineOut> {
public:
    float ease(float t) const override { return tween::sineOut(t); }
    ActionEase* reverse() const override;
};

class EaseSineInOut : public SimpleEase<EaseSineInOut> {
public:
    float ease(float t) const override { return tween::sineInOut(t); }
    ActionEase* reverse() const override;
};

class EaseBackIn : public SimpleEase<EaseBackIn> {
public:
    float ease(float t) const override { return tween::backIn(t); }
    ActionEase* reverse() const override;
};

class EaseBackOut : public SimpleEase<EaseBackOut> {
public:
    float ease(float t) const override { return tween::backOut(t); }
    ActionEase* reverse() const override;
};

class EaseBackInOut : public SimpleEase<EaseBackInOut> {
public:
    float ease(float t) const override { return tween::backInOut(t); }
    ActionEase* reverse() const override;
};

class EaseBounceIn : public SimpleEase<EaseBounceIn> {
public:
    float ease(float t) const override { return tween::bounceIn(t); }
    ActionEase* reverse() const override;
};

class EaseBounceOut : public SimpleEase<EaseBounceOut> {
public:
    float ease(float t) const override { return tween::bounceOut(t); }
    ActionEase* reverse() const override;
};

class EaseBounceInOut : public SimpleEase<EaseBounceInOut> {
public:
    float ease(float t) const override { return tween::bounceInOut(t); }
    ActionEase* reverse() const override;
};

// There is no default rate: create takes the action and the rate, unlike the elastic eases, which
// also have a form without the number.
class EaseIn : public ParamEase<EaseIn> {
public:
    float ease(float t) const override { return tween::easeIn(t, _param); }
    ActionEase* reverse() const override;
    float getRate() const { return _param; }
};

class EaseOut : public ParamEase<EaseOut> {
public:
    float ease(float t) const override { return tween::easeOut(t, _param); }
    ActionEase* reverse() const override;
    float getRate() const { return _param; }
};

class EaseInOut : public ParamEase<EaseInOut> {
public:
    float ease(float t) const override { return tween::easeInOut(t, _param); }
    ActionEase* reverse() const override;
    float getRate() const { return _param; }
};

class EaseElasticIn : public ParamEase<EaseElasticIn> {
public:
    using ParamEase::create;
    // Declaring a create here would hide the inherited one with two arguments. The using line
    // above brings it back; without it neither this call nor the one in ParamEase::clone would
    // compile.
    static EaseElasticIn* create(ActionInterval* action) { return create(action, 0.3f); }
    float ease(float t) const override { return tween::elasticIn(t, _param); }
    ActionEase* reverse() const override;
    // Gives 0.3 when the ease was made without a period.
    float getPeriod() const { return _param; }
};

class EaseElasticOut : public ParamEase<EaseElasticOut> {
public:
    using ParamEase::create;
    static EaseElasticOut* create(ActionInterval* action) { return create(action, 0.3f); }
    float ease(float t) const override { return tween::elasticOut(t, _param); }
    ActionEase* reverse() const override;
    float getPeriod() const { return _param; }
};

class EaseElasticInOut : public ParamEase<EaseElasticInOut> {
public:
    using ParamEase::create;
    static EaseElasticInOut* create(ActionInterval* action) { return create(action, 0.3f); }
    float ease(float t) const override { return tween::elasticInOut(t, _param); }
    ActionEase* reverse() const override;
    float getPeriod() const { return _param; }
};

}  // namespace eng
