#include "minigames/physics/BedDream.h"

#include "engine/audio/AudioEngine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "minigames/physics/GameOverSceneBedDream.h"

using namespace eng;

bool BedDream::init() {
    if (!Layer::init()) return false;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("dream_game_bg_dog.mp3", true);
    // The run ends at once: the popup opens as after a lost run.
    PlayExpressionSound = false;
    if (GameOverSceneBedDream* result = GameOverSceneBedDream::create()) addChild(result, kPopupZOrder);
    return true;
}
