#include "core/TagChange.h"

#include "engine/core/Node.h"

using namespace eng;

TagChange* TagChange::create(uint32_t value) {
    auto* a = new TagChange();
    a->init(value);
    return autoreleased(a);
}

bool TagChange::init(uint32_t value) {
    initWithDuration(0);
    _value = value;
    return true;
}

TagChange* TagChange::clone() const { return create(_value); }

void TagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(_value));
}
