/*
 * Does its whole work at the start: the stored value goes to the target through apply, which a
 * null target skips.
 */
#include "core/NodeValueAction.h"

#include "engine/core/Node.h"

bool NodeValueAction::init(uint32_t value) {
    initWithDuration(0);
    _value = value;
    return true;
}

void NodeValueAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) apply(target);
}
