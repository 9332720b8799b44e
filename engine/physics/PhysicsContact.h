#pragma once
// One touching pair of shapes, handed to contact listeners. Shape A and B come
// in no particular order.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"

namespace eng {

class PhysicsShape;

struct PhysicsContactData {
    static constexpr int POINT_MAX = 4;
    Vec2 points[POINT_MAX];
    int count = 0;
    Vec2 normal;  // from A to B
};

class PhysicsContact : public Event {
public:
    enum class EventCode { NONE, BEGIN };

    PhysicsContact(PhysicsShape* a, PhysicsShape* b, const PhysicsContactData& data)
        : Event(Type::PHYSICS_CONTACT), _shapeA(a), _shapeB(b), _data(data) {}

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    const PhysicsContactData* getContactData() const { return &_data; }
    EventCode getEventCode() const { return EventCode::BEGIN; }

private:
    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    PhysicsContactData _data;
};

}  // namespace eng
