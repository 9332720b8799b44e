#include "minigames/shell/MiniGameHud.h"

// Stand-in until the bar is built.
void MiniGameHud::build(MiniGameLayer*, const MiniGameHudOptions& options) { _fills = options.timerStartsEmpty; }
void MiniGameHud::updateLabels() {}
void MiniGameHud::runCountdown(float) {}
void MiniGameHud::stopCountdown() {}
float MiniGameHud::percentage() const { return 100; }
void MiniGameHud::showLives(int) {}
