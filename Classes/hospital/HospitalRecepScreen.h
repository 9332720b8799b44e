#pragma once
// The hospital reception, opened over a room or the town map by the cat's
// hospital bubble. For now an empty layer whose home button (or the back
// key) lets the cat leave uncured: the room's cat keeps its ailment showing
// and may come back.
#include "core/BackKeyLayer.h"

namespace eng { class MenuItemImage; class Ref; }

class HospitalRecepScreen : public BackKeyLayer {
public:
    CREATE_FUNC(HospitalRecepScreen);
    bool init() override;

    // The home button: the cat leaves the reception.
    void menuHomeCallback(eng::Ref* sender);

    eng::MenuItemImage* homeButton = nullptr;

protected:
    void onBackKey() override;

private:
    // The room's cat shows what it still has; the cat speaks again.
    void leaveUncured();
};
