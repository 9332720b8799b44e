#pragma once
// Zero-length action for sequences: sets its target's tag when the sequence reaches it.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

class TagChange : public eng::ActionInterval {
public:
    static TagChange* create(uint32_t value);
    bool init(uint32_t value);

    TagChange* clone() const override;
    void startWithTarget(eng::Node* target) override;

    uint32_t getValue() const { return _value; }

private:
    uint32_t _value = 0;
};
