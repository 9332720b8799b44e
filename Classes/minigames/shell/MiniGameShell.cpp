#include "minigames/shell/MiniGameShell.h"

// Stand-in until the shell is built.
bool MiniGameShell::launch(int) { return false; }
void MiniGameShell::applyBestScore() {}
void MiniGameShell::payOut() {}
void MiniGameShell::pauseThreeLevels(eng::Node*) {}
void MiniGameShell::resumeThreeLevels(eng::Node*) {}
void MiniGameShell::retry(eng::Layer*, bool) {}
void MiniGameShell::startAfterHint(eng::Layer*) {}
void MiniGameShell::resumeAfterPause(eng::Layer*) {}
void MiniGameShell::returnHome() {}
void MiniGameShell::playButtonSound() {}
void MiniGameShell::bounce(eng::Node*) {}
void MiniGameShell::openContent(eng::Node*) {}
void MiniGameShell::closePopup(eng::Node*, eng::Node*) {}
