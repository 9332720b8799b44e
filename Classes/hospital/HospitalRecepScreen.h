#pragma once
// The hospital reception, opened over a room or the town map with tag 5000.
// For now an empty layer whose home button lets the cat leave uncured.
#include "engine/core/Layer.h"

namespace eng { class Ref; }

class HospitalRecepScreen : public eng::Layer {
public:
    CREATE_FUNC(HospitalRecepScreen);
    bool init() override;

    // Home: the cat leaves without a cure; its ailment stays on the room's cat.
    void buttonAction(eng::Ref* sender);
};
