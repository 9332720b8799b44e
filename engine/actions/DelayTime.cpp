/*
 * Creates and copies a wait defined by its duration alone, which is why its reverse is simply a
 * clone.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return DelayTime::create(static_cast<float>(_duration)); }

DelayTime* DelayTime::reverse() const { return clone(); }

}  // namespace eng
