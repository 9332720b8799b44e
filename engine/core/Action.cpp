/*
 * Gives the defaults for subclasses: the target is recorded at start, stepping does nothing, and
 * isDone() is true at once.
 */
#include "engine/core/Action.h"

namespace eng {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace eng
