#pragma once
// The skip-sleep popup, offered when the cat is too tired to play. A
// stand-in until the mini-game shell is built: an empty popup that closes on
// the back key as its close button will, dropping the chosen game.
#include "core/BackKeyLayer.h"

class KeepSleepScreen : public BackKeyLayer {
public:
    CREATE_FUNC(KeepSleepScreen);

protected:
    void onBackKey() override;
};
