/*
 * Implements the actions that do their work in a single update. Progress is ignored throughout:
 * update acts on the current target, or runs a callback. The create functions return autoreleased
 * objects, and clone goes back through create with the stored settings. Callbacks and removal can
 * cause the running action itself to be released, so those paths hold a guard on it until they
 * finish.
 */
#include "engine/actions/ActionInstants.h"

#include "engine/core/Node.h"

namespace eng {

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return Show::create(); }
// The reverse is a plain Hide, not a return to the earlier state: a node that was already visible
// before Show ends up hidden after the reverse.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
// Toggling is its own reverse, since two toggles bring back the first state.
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }
void ToggleVisibility::update(float) {
    // The visibility is read at the moment of the step, so changes made by earlier actions count.
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}
Place* Place::clone() const { return Place::create(_position); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(); }
void RemoveSelf::update(float) {
    if (!_target) return;
    // Removal with cleanup can drop the last references to this action and to its node. Both
    // guards keep them alive until the function returns, and the local pointer stays usable even
    // if cleanup clears _target.
    RefGuard keepSelf(this);
    Node* node = _target;
    RefGuard keepNode(node);
    node->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* a = new CallFunc();
    a->_function = function;
    return autoreleased(a);
}

// Clones carry the same object pointer, so the object must outlive them as well as this action.
CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    auto* a = new CallFunc();
    a->_selectorTarget = selectorTarget;
    a->_selector = selector;
    return autoreleased(a);
}

CallFunc::~CallFunc() = default;

CallFunc* CallFunc::clone() const {
    // The selector decides which form is copied; without one the function is copied, even if it is
    // empty.
    if (_selector) return CallFunc::create(_selectorTarget, _selector);
    return CallFunc::create(_function);
}

// Goes through the virtual execute, so a subclass can replace the call without touching update.
void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // The function may stop the sequence that owns this action.
    RefGuard keep(this);
    // The function has priority over the selector. Testing it first matters, because calling an
    // empty std::function throws; with neither form set nothing happens.
    if (_function) {
        _function();
    } else if (_selectorTarget && _selector) {
        (_selectorTarget->*_selector)();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* a = new CallFuncN();
    a->_function = function;
    return autoreleased(a);
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    auto* a = new CallFuncN();
    a->_selectorTarget = selectorTarget;
    a->_selector = selector;
    return autoreleased(a);
}

CallFuncN::~CallFuncN() = default;

CallFuncN* CallFuncN::clone() const {
    if (_selector) return CallFuncN::create(_selectorTarget, _selector);
    return CallFuncN::create(_function);
}

void CallFuncN::update(float) { execute(); }

void CallFuncN::execute() {
    RefGuard keep(this);
    // The node is not checked: if execute is called while the action has no target, the callback
    // receives null.
    Node* node = _target;
    if (_function) {
        _function(node);
    } else if (_selectorTarget && _selector) {
        (_selectorTarget->*_selector)(node);
    }
}

}  // namespace eng
