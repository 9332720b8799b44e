/*
 * Resets the game's globals, settings and track volumes on top of the engine's; the wide-screen
 * values go in last, or the reset would undo them.
 */
#include "GameFixture.h"

#include "core/GameGlobals.h"
#include "core/GameSettings.h"
#include "core/MusicTo.h"

namespace testing_support {

void resetGameState() {
    resetGameGlobals();
    GameSettings::reset();
    MusicTo::resetTrackVolumes();
}

void setWideScreen() {
    isIphone = true;
    I5Width = 44.0f;
}

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    resetGameState();
    if (start_ == Start::WideScreen) setWideScreen();
}

// Leaves the wide-screen globals unset, even in a fixture started with Start::WideScreen.
void GameFixture::restartProcess() {
    simulateRestart(dataDir);
    resetGameState();
}

}  // namespace testing_support
