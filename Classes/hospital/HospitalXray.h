#pragma once
#include "hospital/TreatmentLayer.h"

class HospitalXray : public TreatmentLayer {
public:
    HospitalXray() : TreatmentLayer(3) {}

    bool init() override;
};
