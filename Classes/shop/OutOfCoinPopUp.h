#pragma once
// The not-enough-coins popup. A stand-in until the coin economy is built: an
// empty popup that closes on the back key; it changes no coins.
#include "core/BackKeyLayer.h"

class OutOfCoinPopUp : public BackKeyLayer {
public:
    CREATE_FUNC(OutOfCoinPopUp);
};
