#pragma once
// Opacity changes from the node's opacity at start; values are truncated to
// whole steps and the end is exact. No stacking.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(double duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255;
    uint8_t _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Blends a channel value like the fades: truncated, exact at t = 1.
uint8_t blendChannel(uint8_t from, uint8_t to, float t);

}  // namespace eng
