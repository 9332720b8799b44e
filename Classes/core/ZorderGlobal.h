#pragma once
// Zero-length action for sequences: sets its target's global z-order when the sequence reaches it.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

class ZorderGlobal : public eng::ActionInterval {
public:
    static ZorderGlobal* create(uint32_t value);
    bool init(uint32_t value);

    ZorderGlobal* clone() const override;
    void startWithTarget(eng::Node* target) override;

    uint32_t getValue() const { return _value; }

private:
    uint32_t _value = 0;
};
