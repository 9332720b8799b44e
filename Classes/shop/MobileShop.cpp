#include "shop/MobileShop.h"

#include "core/GameGlobals.h"

void MobileShop::onBackKey() {
    // The map silenced the cat while the shop is open.
    PlayExpressionSound = false;
    BackKeyLayer::onBackKey();
}
