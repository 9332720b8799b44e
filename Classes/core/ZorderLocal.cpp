#include "core/ZorderLocal.h"

#include "engine/core/Node.h"

using namespace eng;

ZorderLocal* ZorderLocal::create(uint32_t value) {
    auto* a = new ZorderLocal();
    a->init(value);
    return autoreleased(a);
}

bool ZorderLocal::init(uint32_t value) {
    initWithDuration(0);
    _value = value;
    return true;
}

ZorderLocal* ZorderLocal::clone() const { return create(_value); }

void ZorderLocal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(_value));
}
