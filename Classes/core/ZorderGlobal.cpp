/*
 * Builds autoreleased actions carrying one unsigned value, which becomes a float global z-order;
 * above 16777216 a float may round it.
 */
#include "core/ZorderGlobal.h"

#include "engine/core/Node.h"

using namespace eng;

ZorderGlobal* ZorderGlobal::create(uint32_t value) {
    auto* a = new ZorderGlobal();
    a->init(value);
    return autoreleased(a);
}

ZorderGlobal* ZorderGlobal::clone() const { return create(_value); }

void ZorderGlobal::apply(Node* target) { target->setGlobalZOrder(static_cast<float>(_value)); }
