#pragma once
// The bed-dream runner, opened from the bedroom's dream bubble. For now it
// only starts its music and shows its result popup at once, whose home
// button takes the player back to the bedroom.
#include "engine/core/Layer.h"

class BedDream : public eng::Layer {
public:
    CREATE_FUNC(BedDream);
    bool init() override;
};
