#pragma once
// Listeners: touch (one by one / all at once), keyboard and named custom
// events. Other modules (physics contacts) derive from EventListener with
// their own type and register through the same dispatcher calls. A listener
// keeps its callbacks, and what they capture, for its whole life; it holds no
// reference to its node. The dispatcher (core/EventDispatcher.h) retains it
// while registered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace eng {

class EventDispatcher;
class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM, PHYSICS_CONTACT, UNKNOWN };

    explicit EventListener(Type type) : _type(type) {}
    Type getType() const { return _type; }

    // Disabled listeners get nothing and lose their touch claims.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The node of a scene-graph listener (null for fixed priority ones).
    Node* getAssociatedNode() const { return _node; }
    bool isRegistered() const { return _registered; }
    bool isSceneGraphPriority() const { return _sceneGraph; }
    int getFixedPriority() const { return _fixedPriority; }

    virtual EventListener* clone() = 0;
    // A listener without callbacks is refused by the dispatcher.
    virtual bool checkAvailable() const { return true; }

protected:
    // Copies the enabled flag (not the registration) into a clone.
    void copyBaseInto(EventListener* other) const { other->_enabled = _enabled; }

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _sceneGraph = false;
    int _fixedPriority = 0;
    uint64_t _order = 0;  // registration order
    std::vector<int> _claimedTouches;  // one-by-one touch ids this listener took
    Node* _node = nullptr;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    static EventListenerTouchOneByOne* create();

    // true: the rest of this touch comes to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A claiming swallower keeps the touch from the listeners after it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    bool _swallow = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
    static EventListenerTouchAllAtOnce* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    EventListenerTouchAllAtOnce* clone() override;
    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
};

class EventListenerKeyboard : public EventListener {
public:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard* clone() override;
};

class EventListenerCustom : public EventListener {
public:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    const std::string& getEventName() const { return _eventName; }
    void invoke(EventCustom* event) { if (_callback) _callback(event); }

    EventListenerCustom* clone() override;
    bool checkAvailable() const override { return static_cast<bool>(_callback); }

private:
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace eng
