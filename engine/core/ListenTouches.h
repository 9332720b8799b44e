#pragma once
// One-by-one touch wiring for a node that handles its own touches. The node's
// onTouchBegan/Moved/Ended/Cancelled members are bound when it has them, so a
// screen writes only its handlers (a widget with private handlers befriends
// makeTouchListener). The callbacks hold the node without a reference: the
// listener belongs on that node, whose cleanup and destructor remove it.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

namespace eng {

// A new listener (reference count 1, owned by the caller) bound to the node's
// handlers. For widgets that register it themselves, e.g. on entering the stage.
template <class T>
EventListenerTouchOneByOne* makeTouchListener(T* node, bool swallow) {
    auto* listener = new EventListenerTouchOneByOne();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node](Touch* t, Event* e) { return node->onTouchBegan(t, e); };
    if constexpr (requires(Touch* t, Event* e) { node->onTouchMoved(t, e); })
        listener->onTouchMoved = [node](Touch* t, Event* e) { node->onTouchMoved(t, e); };
    if constexpr (requires(Touch* t, Event* e) { node->onTouchEnded(t, e); })
        listener->onTouchEnded = [node](Touch* t, Event* e) { node->onTouchEnded(t, e); };
    if constexpr (requires(Touch* t, Event* e) { node->onTouchCancelled(t, e); })
        listener->onTouchCancelled = [node](Touch* t, Event* e) { node->onTouchCancelled(t, e); };
    return listener;
}

// Binds the node's handlers and registers them at the node's scene-graph
// priority. The dispatcher keeps the listener; it goes with the node.
template <class T>
EventListenerTouchOneByOne* listenTouches(T* node, bool swallow) {
    EventListenerTouchOneByOne* listener = makeTouchListener(node, swallow);
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    listener->release();
    return listener;
}

}  // namespace eng
