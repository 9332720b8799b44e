#include "hospital/HospitalRecepScreen.h"

#include "core/GameGlobals.h"

void HospitalRecepScreen::onBackKey() {
    // A room that opened the reception silenced its cat.
    PlayExpressionSound = false;
    BackKeyLayer::onBackKey();
}
