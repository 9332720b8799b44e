#pragma once
// The hospital reception, for now only what the rooms rely on: it opens over
// a room or the town map and, when the cat leaves it (its home button or the
// back key), settles a cured ailment and brings the room's cat up to date.
// The treatments come with the hospital itself.
#include "core/BackKeyLayer.h"

namespace eng { class MenuItemImage; class Ref; }

class HospitalRecepScreen : public BackKeyLayer {
public:
    static constexpr int kHomeTag = 2;

    CREATE_FUNC(HospitalRecepScreen);
    bool init() override;

    // The home button: the cat leaves the reception.
    void menuHomeCallback(eng::Ref* sender);
    // Settles the ailment and the room's cat, then removes the reception.
    void leave();

    eng::MenuItemImage* homeButton = nullptr;

protected:
    void onBackKey() override;

private:
    void settle();
};
