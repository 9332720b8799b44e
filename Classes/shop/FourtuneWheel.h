#pragma once
// The fortune wheel over the living room. For now only its close button:
// no spin and no prizes yet.
#include "engine/core/Layer.h"

namespace eng { class Ref; }

class FourtuneWheel : public eng::Layer {
public:
    static constexpr int kCloseTag = 2;

    CREATE_FUNC(FourtuneWheel);
    bool init() override;

    // The close button: the wheel leaves and the room's cat may speak again.
    void menuHomeCallback(eng::Ref* sender);
};
