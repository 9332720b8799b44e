#pragma once
// The hospital reception. A stand-in until the hospital is built: an empty
// layer that the back key closes, as leaving the reception will.
#include "core/BackKeyLayer.h"

class HospitalRecepScreen : public BackKeyLayer {
public:
    CREATE_FUNC(HospitalRecepScreen);

protected:
    void onBackKey() override;
};
