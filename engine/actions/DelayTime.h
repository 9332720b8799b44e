#pragma once
// Waits; does nothing to the node.
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace eng
