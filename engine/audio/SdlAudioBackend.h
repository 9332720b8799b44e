#pragma once
// Sound through SDL_mixer: one music stream and effects on mixer channels.
// Without an audio device SDL's dummy driver is used, so playback state
// (playing, finished, looping) still behaves in CI.
#include <map>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    // Opens the mixer (falling back to the dummy driver); false when even that fails.
    bool open();
    bool isOpen() const { return _open; }
    // The SDL audio driver in use ("dummy" in CI).
    std::string driverName() const;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const;

    void playEffect(unsigned id, const std::string& path, bool loop, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool isEffectPlaying(unsigned id) const override;
    // The mixer channel of a sounding effect, or -1.
    int channelOf(unsigned id) const;

private:
    Mix_Chunk* chunk(const std::string& path);
    void freeAll();

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    Mix_Music* _music = nullptr;
    std::string _musicPath;
    float _musicVolume = 1.0f, _effectsVolume = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    struct Playing {
        int channel;
        float gain;
    };
    std::map<unsigned, Playing> _effects;  // id -> channel
    std::unordered_map<int, unsigned> _channelOwner;  // channel -> latest id
    int _channels = 0;
};

}  // namespace eng
