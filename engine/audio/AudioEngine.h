#pragma once
// The game's audio: one background music stream and sound effects with ids.
// Every call is recorded (the headless host's `sounds` command); the sound
// itself goes to a backend (silent by default, SDL_mixer with the hosts).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CallHistory.h"

namespace eng {

// What actually makes sound. File names are resolved paths, or "" when the
// file is missing (the backend then stays silent).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // The engine picks the id; the backend maps it to a channel.
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Whether the effect with this id still sounds (finished ones do not).
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

struct AudioCall {
    std::string text;   // e.g. "effect play btn.mp3 loop=0 id=4"
};

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Back to the start state: no music, no effects, volumes 1, ids from 1,
    // an empty record, the silent backend.
    void reset();
    // The backend is shared with the caller: the engine holds a reference
    // until another is set or reset(); null: silent.
    void setBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getCurrentMusic() const { return _music; }

    // Ids are unique and rise from 1, also for a missing file.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned id) const;
    void preloadEffect(const std::string& file);
    void preloadBackgroundMusic(const std::string& file);

    // 0..1, clamped, read back as set.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Every call since the last reset, in order (the newest ones: see CallHistory).
    const std::vector<std::string>& getCalls() const { return _calls.lines(); }
    const CallHistory& getCallHistory() const { return _calls; }
    CallHistory& getCallHistory() { return _calls; }
    // Looping effects not stopped, and one-shots not yet ended, by id.
    std::set<unsigned> getPlayingEffects() const;

private:
    AudioEngine();
    void record(std::string text);
    std::string resolve(const std::string& file);

    std::shared_ptr<AudioBackend> _backend;
    std::string _music;
    bool _musicPlaying = false, _musicPaused = false;
    float _musicVolume = 1.0f, _effectsVolume = 1.0f;
    unsigned _nextId = 1;
    std::set<unsigned> _loopingEffects;
    // Effects started with a file and not stopped; the backend says which still sound.
    std::set<unsigned> _effects;
    CallHistory _calls;
    std::set<std::string> _missingLogged;
};

}  // namespace eng
