#pragma once
// Routes touches, keys and custom events to listeners. Scene-graph listeners
// are ordered by their node's drawing order over the whole running tree
// (visibility ignored): nodes drawn later get events first; on one node,
// registration order. Fixed-priority listeners: negative before the scene
// graph, the rest after it. Listeners of nodes that are paused or not running
// get nothing.
//
// The dispatcher retains a listener from adding to removal. A scene-graph
// listener does not retain its node: the node's cleanup and destructor remove
// its listeners. A dispatch goes through the listeners registered when it
// began, kept alive until it ends (a listener's node too, while it is
// called): one added meanwhile first hears the next event; one removed or
// disabled meanwhile, or whose node is paused or leaves the stage, hears
// nothing more of this one.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/HostInput.h"

namespace eng {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priority < 0 goes before the scene graph, > 0 after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener at fixed priority 1, kept by the dispatcher until removed.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    // The listeners of the node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    bool hasListenersFor(const Node* target) const;

    // false drops every touch and key event and clears all claims.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Frame step 2: one host input (already in view points).
    void handleHostInput(const HostInput& input, const Vec2& viewPoint);
    // The same path as host input, from a GL point (tests, scripted input).
    void dispatchTouchAt(EventTouch::EventCode code, int id, const Vec2& glPoint);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);

    // Listeners of one type that would get an event now (registered, enabled,
    // node running and not paused), in priority order. Not retained.
    std::vector<EventListener*> getSortedListeners(EventListener::Type type) const;

    // Touches the host currently holds down, by id.
    size_t getActiveTouchCount() const;

private:
    struct Impl;
    Impl* _impl;
    bool _enabled = true;

    bool isEligible(const EventListener* listener) const;
    void addListener(EventListener* listener);
    // Oldest registration first, as they were kept before.
    void removeInOrder(std::vector<EventListener*> doomed);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void clearAllClaims();
};

}  // namespace eng
