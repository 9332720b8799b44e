/*
 * Tints a node from the colour it has when the action starts to a fixed end colour, blending red,
 * green and blue separately on each update. Start must come before update, as it fills _from.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/FadeActions.h"
#include "engine/core/Node.h"

namespace eng {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration, color);
    return autoreleased(a);
}

bool TintTo::initWithDuration(double duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

// The copy carries only duration and end colour, and reads its own _from when started.
TintTo* TintTo::clone() const { return TintTo::create(static_cast<float>(_duration), _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(blendChannel(_from.r, _to.r, t), blendChannel(_from.g, _to.g, t),
                              blendChannel(_from.b, _to.b, t)));
}

}  // namespace eng
