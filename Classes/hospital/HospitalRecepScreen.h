#pragma once
// The hospital reception, for now only what the rooms rely on: it opens over
// a room and, when the cat leaves it, settles a cured ailment and brings the
// room's cat up to date. The treatments come with the hospital itself.
#include "engine/core/Layer.h"

namespace eng { class Ref; }

class HospitalRecepScreen : public eng::Layer {
public:
    static constexpr int kHomeTag = 2;

    static HospitalRecepScreen* create();
    bool init() override;

    // The home button: the cat leaves the reception.
    void menuHomeCallback(eng::Ref* sender);
    void leave();
};
