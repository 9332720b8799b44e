#include "core/ZorderGlobal.h"

#include "engine/core/Node.h"

using namespace eng;

ZorderGlobal* ZorderGlobal::create(uint32_t value) {
    auto* a = new ZorderGlobal();
    a->init(value);
    return autoreleased(a);
}

bool ZorderGlobal::init(uint32_t value) {
    initWithDuration(0);
    _value = value;
    return true;
}

ZorderGlobal* ZorderGlobal::clone() const { return create(_value); }

void ZorderGlobal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setGlobalZOrder(static_cast<float>(_value));
}
