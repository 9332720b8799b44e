#pragma once
// The phone shop, opened over the town map. A stand-in until the shop is
// built: an empty popup that closes on the back key as its close button
// will, giving the cat its voice back.
#include "core/BackKeyLayer.h"

class MobileShop : public BackKeyLayer {
public:
    CREATE_FUNC(MobileShop);

protected:
    void onBackKey() override;
};
