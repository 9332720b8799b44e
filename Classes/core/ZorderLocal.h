#pragma once
// Zero-length action for sequences: sets its target's local z-order when the sequence reaches it.
#include <cstdint>

#include "core/NodeValueAction.h"

class ZorderLocal : public NodeValueAction {
public:
    static ZorderLocal* create(uint32_t value);
    ZorderLocal* clone() const override;

protected:
    void apply(eng::Node* target) override;
};
