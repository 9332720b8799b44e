#pragma once
// Actions that act once, in their first step. A callback action keeps its
// function, and what it captures, for its whole life; clones copy it.
#include <functional>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Sets the position; moves running on the node count it as an outside change.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

protected:
    Vec2 _position;
};

// Removes the node from its parent with cleanup. Safe as a member of a
// sequence running on that node: the sequence stops there.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(class Node*);
#define callfunc_selector(_SELECTOR) static_cast<::eng::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::eng::SEL_CallFuncN>(&_SELECTOR)

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    // The selector runs on the object (not retained, like a captured `this`).
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    ~CallFunc() override;

    CallFunc* clone() const override;
    void update(float t) override;
    // Runs the function now.
    virtual void execute();

protected:
    std::function<void()> _function;
    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _selector = nullptr;
};

// Passes the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    ~CallFuncN() override;

    CallFuncN* clone() const override;
    void update(float t) override;
    virtual void execute();

protected:
    std::function<void(Node*)> _function;
    Ref* _selectorTarget = nullptr;
    SEL_CallFuncN _selector = nullptr;
};

}  // namespace eng
