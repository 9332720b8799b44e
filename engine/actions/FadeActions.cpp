/*
 * Blends a node's opacity from the value read at start towards a fixed target. FadeIn and FadeOut
 * are the same blend with targets 255 and 0, and each is the other's reverse.
 */
#include "engine/actions/FadeActions.h"

#include "engine/core/Node.h"

namespace eng {

uint8_t blendChannel(uint8_t from, uint8_t to, float t) {
    if (t == 1.0f) return to;
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Progress outside 0 to 1 can overshoot: 200 to 255 at t = 1.1 gives 260.5. Converting that to
    // uint8_t would be undefined, so it is clamped first. Within range, 0 to 255 at t = 0.5 gives
    // 127.
    if (v <= 0.0f) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    return autoreleased(a);
}

bool FadeTo::initWithDuration(double duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return FadeTo::create(static_cast<float>(_duration), _to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    _target->setOpacity(blendChannel(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    // The start is not forced to 0, so a node already at 255 shows no change.
    a->initWithDuration(duration, 255);
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return FadeIn::create(static_cast<float>(_duration)); }

// Ends at 0, not at the opacity the fade in began from.
FadeTo* FadeIn::reverse() const { return FadeOut::create(static_cast<float>(_duration)); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration, 0);
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return FadeOut::create(static_cast<float>(_duration)); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(static_cast<float>(_duration)); }

}  // namespace eng
