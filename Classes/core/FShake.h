#pragma once
// Shakes its target by a fresh random offset each step, relative to the
// previous one; on stop it takes the last offset back, so the target ends
// where it was unless something else moved it meanwhile.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

class FShake : public eng::ActionInterval {
public:
    static FShake* actionWithDuration(float duration, float strength);
    static FShake* actionWithDuration(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    FShake* clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float _lastX = 0, _lastY = 0;
    float _strengthX = 0, _strengthY = 0;
    // The position without the offset, and the position last set: moving
    // back to the base rather than subtracting keeps the end exact.
    eng::Vec2 _base, _placed;
};
