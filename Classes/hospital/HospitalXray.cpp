#include "hospital/HospitalXray.h"

bool HospitalXray::init() {
    if (!Layer::init()) return false;
    addHomeButton();
    return true;
}
