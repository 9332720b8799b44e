#pragma once
#include "hospital/TreatmentLayer.h"

class FeverView : public TreatmentLayer {
public:
    FeverView() : TreatmentLayer(4) {}
    CREATE_FUNC(FeverView);
    bool init() override;
};
