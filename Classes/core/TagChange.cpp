/*
 * Builds the tag-setting action as an autoreleased object; a clone is a fresh action created from
 * the stored value.
 */
#include "core/TagChange.h"

#include "engine/core/Node.h"

using namespace eng;

TagChange* TagChange::create(uint32_t value) {
    auto* a = new TagChange();
    a->init(value);
    return autoreleased(a);
}

TagChange* TagChange::clone() const { return create(_value); }

void TagChange::apply(Node* target) { target->setTag(static_cast<int>(_value)); }
