#include "hospital/DentitstView.h"

bool DentitstView::init() {
    if (!Layer::init()) return false;
    addHomeButton();
    return true;
}
