#include "hospital/FeverView.h"

bool FeverView::init() {
    if (!Layer::init()) return false;
    addHomeButton();
    return true;
}
