#pragma once
// Events handed to listeners: touches, keys, named custom events. The physics
// module adds its contact event on the same base.
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM, PHYSICS_CONTACT, UNKNOWN };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }

    // Listeners after the current one do not get this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }

    // Set by the dispatcher.
    void setCurrentTarget(Node* node) { _currentTarget = node; }
    void resetStopped() { _stopped = false; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    // Only the touches that changed in this phase. Not retained: the
    // dispatcher keeps them alive for the event's life.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    // The values the hosts put in HostInput::keyCode. Letters and digits use
    // their ASCII codes.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 1,
        KEY_ESCAPE = 2,
        KEY_BACKSPACE = 3,
        KEY_TAB = 4,
        KEY_ENTER = 5,
        KEY_SPACE = 6,
        KEY_MENU = 7,
        KEY_SHIFT = 8,
        KEY_CTRL = 9,
        KEY_ALT = 10,
        KEY_DELETE = 11,
        KEY_HOME = 12,
        KEY_END = 13,
        KEY_PG_UP = 14,
        KEY_PG_DOWN = 15,
        KEY_INSERT = 16,
        KEY_LEFT_ARROW = 20,
        KEY_RIGHT_ARROW = 21,
        KEY_UP_ARROW = 22,
        KEY_DOWN_ARROW = 23,
        KEY_PLUS = 24,
        KEY_MINUS = 25,
        KEY_0 = '0', KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_A = 'A', KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
        KEY_F1 = 100, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11,
        KEY_F12,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _keyCode(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace eng
