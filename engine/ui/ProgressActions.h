#pragma once
// Progress-bar actions on a ProgressTimer (other targets are left alone).
// No stacking: each step writes the bar's percentage.
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class ProgressTimer;

// From the bar's percentage at start (100 included) to the given one.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(double duration, float percent);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* _bar = nullptr;
    float _to = 0;
    float _from = 0;
};

// Writes from + (to - from) * t every step, so an outside change of the
// percentage lasts until the next step.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(double duration, float fromPercent, float toPercent);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* _bar = nullptr;
    float _from = 0;
    float _to = 0;
};

}  // namespace eng
