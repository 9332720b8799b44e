#include "minigames/shell/KeepSleepScreen.h"

#include "core/GameGlobals.h"

void KeepSleepScreen::onBackKey() {
    WhichGameMiniGame = 0;
    BackKeyLayer::onBackKey();
}
