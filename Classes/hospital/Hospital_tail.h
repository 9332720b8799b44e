#pragma once
#include "hospital/TreatmentLayer.h"

class Hospital_tail : public TreatmentLayer {
public:
    Hospital_tail() : TreatmentLayer(2) {}

    bool init() override;
};
