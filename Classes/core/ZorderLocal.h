#pragma once
// Zero-length action for sequences: sets its target's local z-order when the sequence reaches it.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

class ZorderLocal : public eng::ActionInterval {
public:
    static ZorderLocal* create(uint32_t value);
    bool init(uint32_t value);

    ZorderLocal* clone() const override;
    void startWithTarget(eng::Node* target) override;

    uint32_t getValue() const { return _value; }

private:
    uint32_t _value = 0;
};
