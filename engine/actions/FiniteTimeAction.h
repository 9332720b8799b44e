#pragma once
// The bases of timed actions. An interval action's first step applies t = 0;
// later steps add dt; it completes in the step where elapsed + 1e-6 >=
// duration, which applies t = 1 exactly. Duration <= 0 applies t = 1 in its
// first step.
#include <type_traits>
#include <vector>

#include "engine/core/Action.h"

namespace eng {

// Tolerance of the completion test: float frame times summed up must not
// leave an action one frame short.
constexpr double kActionEpsilon = 1e-6;

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return _duration; }
    void setDuration(double d) { _duration = d < 0 ? 0 : d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

    // Applies the state `time` seconds after the start; `end` applies the exact
    // end (t = 1). Composites drive their members through this on a double
    // time line, so long repeats keep their precision. The default maps the
    // time to update(t).
    virtual void applyTime(double time, bool end);

protected:
    double _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(double d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    void applyTime(double time, bool end) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool _done = false;
};

// Hands the new object to the autorelease pool (the create() pattern).
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

namespace detail {
// One argument of a member list: an action, nullptr, or the NULL macro
// (an integer zero), which ends the list.
template <class T>
FiniteTimeAction* asMember(T value) {
    if constexpr (std::is_convertible_v<T, FiniteTimeAction*>) {
        return value;
    } else {
        static_assert(std::is_integral_v<T>, "members must be finite-time actions");
        return nullptr;
    }
}

// The members up to the first null.
template <class... Rest>
std::vector<FiniteTimeAction*> memberList(FiniteTimeAction* first, Rest... rest) {
    std::vector<FiniteTimeAction*> all{first, asMember(rest)...};
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : all) {
        if (!a) break;
        out.push_back(a);
    }
    return out;
}
}  // namespace detail

}  // namespace eng
