/*
 * Builds a plain Component through the shared autoreleasing factory helper.
 */
#include "engine/core/Component.h"

namespace eng {

Component* Component::create() { return createAutoreleased<Component>(); }

}  // namespace eng
