#pragma once
// The hospital reception, opened over a room by the cat's hospital bubble.
// For now an empty layer whose home button lets the cat leave uncured: the
// room's cat keeps its ailment showing and may come back.
#include "engine/core/Layer.h"

namespace eng { class MenuItemImage; class Ref; }

class HospitalRecepScreen : public eng::Layer {
public:
    CREATE_FUNC(HospitalRecepScreen);
    bool init() override;

    // The home button: the cat leaves the reception.
    void menuHomeCallback(eng::Ref* sender);

    eng::MenuItemImage* homeButton = nullptr;
};
