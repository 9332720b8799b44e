/*
 * Switches a node's visibility from progress alone, without counting blinks, so skipped steps do
 * no harm. The visibility saved at start is written back at the end and on stop, overriding
 * changes made in between.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/core/Node.h"

namespace eng {

Blink* Blink::create(float duration, int blinks) {
    auto* a = new Blink();
    a->initWithDuration(duration, blinks);
    return autoreleased(a);
}

bool Blink::initWithDuration(double duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return Blink::create(static_cast<float>(_duration), _times); }

Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target) return;
    // Zero or fewer blinks leave the node as it was and avoid a division by zero.
    if (t >= 1.0f || _times <= 0) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
    const float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2.0f);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

}  // namespace eng
