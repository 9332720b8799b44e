/*
 * Builds autoreleased actions carrying one unsigned value, which is cast to int for the target's
 * local z-order.
 */
#include "core/ZorderLocal.h"

#include "engine/core/Node.h"

using namespace eng;

ZorderLocal* ZorderLocal::create(uint32_t value) {
    auto* a = new ZorderLocal();
    a->init(value);
    return autoreleased(a);
}

ZorderLocal* ZorderLocal::clone() const { return create(_value); }

void ZorderLocal::apply(Node* target) { target->setLocalZOrder(static_cast<int>(_value)); }
