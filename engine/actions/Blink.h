#pragma once
// Blinks n times: in each of n equal slices the node is hidden for the first
// half and shown for the second. The starting visibility returns on
// completion and when stopped early.
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(double duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    int _times = 1;
    bool _originalVisible = true;
};

}  // namespace eng
