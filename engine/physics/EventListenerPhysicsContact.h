#pragma once
// Contact listener: register it with scene-graph priority on a node; it hears
// nothing while that node is paused. onContactBegin's result decides, with the
// other listeners' results (all must agree), whether the pair pushes apart.
// The callback is kept for the listener's life, as for every listener.
#include <functional>

#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsContact.h"

namespace eng {

class EventListenerPhysicsContact : public EventListener {
public:
    EventListenerPhysicsContact() : EventListener(Type::PHYSICS_CONTACT) {}
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact&)> onContactBegin;

    EventListenerPhysicsContact* clone() override;
    bool checkAvailable() const override { return static_cast<bool>(onContactBegin); }
};

}  // namespace eng
