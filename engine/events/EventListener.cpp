/*
 * Creates listeners as autoreleased objects and clones them by copying callbacks and settings into
 * a fresh, unregistered listener.
 */
#include "engine/events/EventListener.h"

namespace eng {

namespace {
// Hands the reference from new to the autorelease pool, so a caller that keeps the listener must
// retain it.
template <class T>
T* autoreleased(T* p) {
    p->autorelease();
    return p;
}
}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

// Copying a std::function copies its captures: values become separate, captured pointers still
// refer to the same objects. Claimed touches are not carried over.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* c = create();
    copyBaseInto(c);
    c->onTouchBegan = onTouchBegan;
    c->onTouchMoved = onTouchMoved;
    c->onTouchEnded = onTouchEnded;
    c->onTouchCancelled = onTouchCancelled;
    c->_swallow = _swallow;
    return c;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* c = create();
    copyBaseInto(c);
    c->onTouchesBegan = onTouchesBegan;
    c->onTouchesMoved = onTouchesMoved;
    c->onTouchesEnded = onTouchesEnded;
    c->onTouchesCancelled = onTouchesCancelled;
    return c;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* c = create();
    copyBaseInto(c);
    c->onKeyPressed = onKeyPressed;
    c->onKeyReleased = onKeyReleased;
    return c;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    // An empty callback is accepted here, but checkAvailable() then returns false.
    auto* c = autoreleased(new EventListenerCustom());
    c->_eventName = eventName;
    c->_callback = callback;
    return c;
}

// create() already sets the name and callback, which leaves the enabled flag for copyBaseInto().
EventListenerCustom* EventListenerCustom::clone() {
    auto* c = create(_eventName, _callback);
    copyBaseInto(c);
    return c;
}

}  // namespace eng
