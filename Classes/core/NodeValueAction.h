#pragma once
// Base of the zero-length actions that set one value of their target (its
// tag or a z-order) at their point of a sequence.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

class NodeValueAction : public eng::ActionInterval {
public:
    bool init(uint32_t value);
    void startWithTarget(eng::Node* target) override;

    uint32_t getValue() const { return _value; }

protected:
    // Puts the value on the target; called once, at the start.
    virtual void apply(eng::Node* target) = 0;

    uint32_t _value = 0;
};
