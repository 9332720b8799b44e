#pragma once
// Zero-length action for sequences: sets its target's global z-order when the sequence reaches it.
#include <cstdint>

#include "core/NodeValueAction.h"

class ZorderGlobal : public NodeValueAction {
public:
    static ZorderGlobal* create(uint32_t value);
    ZorderGlobal* clone() const override;

protected:
    void apply(eng::Node* target) override;
};
