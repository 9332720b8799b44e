/*
 * Makes autoreleased contact listeners and clones them: the base class copies its own state first,
 * then the callback is copied across.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

namespace eng {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

EventListenerPhysicsContact* EventListenerPhysicsContact::clone() {
    auto* copy = create();
    copyBaseInto(copy);
    copy->onContactBegin = onContactBegin;
    return copy;
}

}  // namespace eng
