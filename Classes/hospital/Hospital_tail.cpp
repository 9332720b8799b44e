#include "hospital/Hospital_tail.h"

bool Hospital_tail::init() {
    if (!Layer::init()) return false;
    addHomeButton();
    return true;
}
