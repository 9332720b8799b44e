#pragma once
// Zero-length action for sequences: sets its target's tag when the sequence reaches it.
#include <cstdint>

#include "core/NodeValueAction.h"

class TagChange : public NodeValueAction {
public:
    static TagChange* create(uint32_t value);
    TagChange* clone() const override;

protected:
    void apply(eng::Node* target) override;
};
