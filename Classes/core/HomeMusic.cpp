/*
 * Picks the background track from shared state, CountTv and IsNightView: a TV that is on wins on
 * both screens, and otherwise the current music is stopped before the screen's own starts.
 */
#include "core/HomeMusic.h"

#include "core/GameGlobals.h"
#include "engine/audio/AudioEngine.h"

using eng::AudioEngine;

bool isTvOn() { return CountTv != 0 && CountTv != 10; }

// Channel 3 gives "dance3.mp3"; callers check isTvOn() first, so 0 and 10 never reach the name.
std::string danceMusicFile() { return "dance" + std::to_string(CountTv) + ".mp3"; }

void playRoomMusic() {
    AudioEngine& audio = AudioEngine::getInstance();
    if (isTvOn()) {
        audio.playBackgroundMusic(danceMusicFile(), true);
        return;
    }
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("bathroom_bg.mp3", true);
}

void playTownMapMusic() {
    AudioEngine& audio = AudioEngine::getInstance();
    if (isTvOn()) {
        audio.playBackgroundMusic(danceMusicFile(), true);
        return;
    }
    audio.stopBackgroundMusic();
    if (IsNightView) {
        audio.playBackgroundMusic("night_bg.mp3", true);
    } else {
        audio.playBackgroundMusic("morning_bg.mp3", true);
        audio.playBackgroundMusic("morning_birds.mp3", true);
    }
}
