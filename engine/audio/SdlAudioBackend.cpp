/*
 * Plays one music stream and many effects through SDL_mixer, opening the device only when a file
 * is first to be played or open() is called. Volumes set before that are stored and applied later.
 * An effect is found by id in _effects, and _channelOwner tells whether its channel still belongs
 * to it, since the mixer reuses channels. Loaded effects stay cached until destruction.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

namespace {
int mixVolume(float v) { return int(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * MIX_MAX_VOLUME)); }
constexpr int kInitialChannels = 32;
}  // namespace

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    if (!_open) return;
    // Sounds and music are freed while the mixer is still open, and the SDL audio subsystem is
    // shut down only if open() started it.
    freeAll();
    Mix_CloseAudio();
    Mix_Quit();
    if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    if (_open) return true;
    auto tryOpen = [this]() {
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            _ownsAudioSubsystem = true;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        if (_ownsAudioSubsystem) {
            // Undone so that a second try starts SDL audio afresh and picks up the driver set in
            // the environment.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _ownsAudioSubsystem = false;
        }
        return false;
    };
    bool ok = tryOpen();
    if (!ok) {
        log("audio: no audio device (%s), using the dummy driver", SDL_GetError());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = tryOpen();
    }
    if (!ok) {
        log("audio: SDL_mixer cannot open: %s", Mix_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    _channels = Mix_AllocateChannels(kInitialChannels);
    _open = true;
    Mix_VolumeMusic(mixVolume(_musicVolume));
    return true;
}

std::string SdlAudioBackend::driverName() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

void SdlAudioBackend::freeAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    for (auto& c : _chunks)
        if (c.second) Mix_FreeChunk(c.second);
    _chunks.clear();
    _effects.clear();
    _channelOwner.clear();
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    if (path.empty() || !open()) return;
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    _musicPath = path;
    Mix_VolumeMusic(mixVolume(_musicVolume));
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic() {
    if (!_open) return;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicPath.clear();
}

void SdlAudioBackend::pauseMusic() {
    if (_open && _music) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (_open && _music) Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    _musicVolume = volume;
    if (_open) Mix_VolumeMusic(mixVolume(volume));
}

bool SdlAudioBackend::isMusicPlaying() const { return _open && _music && Mix_PlayingMusic() && !Mix_PausedMusic(); }

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) log("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
    // A failed load is remembered too, so it is logged once.
    _chunks[path] = c;
    return c;
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float gain) {
    if (path.empty() || !open()) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: make room rather than drop the sound.
        _channels = Mix_AllocateChannels(_channels + 16);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0) {
        log("audio: no channel for %s", path.c_str());
        return;
    }
    // Channel volume outlasts the sound that set it, so it is set for each play. Gain 0.5 at
    // effects volume 0.5 gives 32 of 128.
    Mix_Volume(channel, mixVolume(gain * _effectsVolume));
    _effects[id] = Playing{channel, gain};
    _channelOwner[channel] = id;
    // Forget ids whose channel went to a newer effect.
    for (auto it = _effects.begin(); it != _effects.end();) {
        // If id 5 held channel 3 and id 9 now does, the owner is 9 and entry 5 goes.
        auto owner = _channelOwner.find(it->second.channel);
        if (owner == _channelOwner.end() || owner->second != it->first) it = _effects.erase(it);
        else ++it;
    }
}

int SdlAudioBackend::channelOf(unsigned id) const {
    auto it = _effects.find(id);
    if (it == _effects.end()) return -1;
    // The channel may be playing a newer effect, so the owner is checked before Mix_Playing is
    // believed.
    auto owner = _channelOwner.find(it->second.channel);
    if (owner == _channelOwner.end() || owner->second != id) return -1;
    return Mix_Playing(it->second.channel) ? it->second.channel : -1;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!_open) return;
    int channel = channelOf(id);
    // The check matters: halting channel -1 would stop every effect.
    if (channel >= 0) Mix_HaltChannel(channel);
    _effects.erase(id);
}

void SdlAudioBackend::stopAllEffects() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    _effects.clear();
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    if (!_open) return;
    // Each gain is kept apart from the overall volume so the product can be worked out again, and
    // channelOf skips ids whose channel has passed on or fallen quiet.
    for (auto& e : _effects)
        if (channelOf(e.first) >= 0) Mix_Volume(e.second.channel, mixVolume(e.second.gain * volume));
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const { return _open && channelOf(id) >= 0; }

}  // namespace eng
