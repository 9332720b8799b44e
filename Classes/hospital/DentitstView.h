#pragma once
#include "hospital/TreatmentLayer.h"

class DentitstView : public TreatmentLayer {
public:
    DentitstView() : TreatmentLayer(1) {}
    CREATE_FUNC(DentitstView);
    bool init() override;
};
