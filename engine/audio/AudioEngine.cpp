/*
 * Keeps the game's view of music and effects, writes a text line for each request, and hands the
 * sound to a replaceable backend. A play request is recorded first, then its file name is
 * resolved, then the backend and the engine's own state are updated. The engine gives out effect
 * ids and remembers which were started, while the backend decides which of them still sound. A
 * silent backend stands in when no other is set.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// No sound at all. One-shots end at once; looping effects sound until stopped.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned id, const std::string& path, bool loop, float) override {
        // One-shots are not kept, so the next isEffectPlaying already reads them as ended.
        if (loop && !path.empty()) _loops.insert(id);
    }
    void stopEffect(unsigned id) override { _loops.erase(id); }
    void stopAllEffects() override { _loops.clear(); }
    void setEffectsVolume(float) override {}
    bool isEffectPlaying(unsigned id) const override { return _loops.count(id) != 0; }

private:
    std::set<unsigned> _loops;
};

std::string num(float v) {
    char buf[32];
    // %g drops trailing zeros: 1.0 becomes 1 and 0.5 stays 0.5.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

float clamp01(float v) {
    // NaN fails every ordered comparison, so the test is negated to catch it.
    if (!(v >= 0.0f)) return 0.0f;  // NaN too
    return std::min(v, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_shared<SilentAudioBackend>()) {}

void AudioEngine::reset() {
    if (_backend) {
        // The caller may still hold the old backend, so it is silenced before it is let go.
        _backend->stopAllEffects();
        _backend->stopMusic();
    }
    _backend = std::make_shared<SilentAudioBackend>();
    _music.clear();
    _musicPlaying = _musicPaused = false;
    _musicVolume = _effectsVolume = 1.0f;
    _nextId = 1;
    _loopingEffects.clear();
    _effects.clear();
    _calls = CallHistory();
    _missingLogged.clear();
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    // Null becomes the silent backend, which keeps _backend non-null for the unchecked calls
    // elsewhere.
    _backend = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
    // A new backend has not seen the earlier volume calls, so the current values are passed on.
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::record(std::string text) { _calls.add(std::move(text)); }

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // insert reports true only for a name not seen before, so a missing file is logged once until
    // reset().
    if (path.empty() && _missingLogged.insert(file).second) log("audio: sound file not found: %s", file.c_str());
    return path;
}

// --- music ---

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("music play " + file + " loop=" + (loop ? "1" : "0"));
    std::string path = resolve(file);
    // The state follows the request: a missing file still becomes the current music, while the
    // backend gets an empty path.
    _music = file;
    _musicPlaying = true;
    _musicPaused = false;
    _backend->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record(releaseData ? "music stop release=1" : "music stop");
    _music.clear();
    _musicPlaying = _musicPaused = false;
    _backend->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record("music pause");
    if (_musicPlaying) _musicPaused = true;
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record("music resume");
    _musicPaused = false;
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _musicPlaying && !_musicPaused; }

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("music preload " + file);
    resolve(file);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clamp01(volume);
    record("music volume " + num(_musicVolume));
    _backend->setMusicVolume(_musicVolume);
}

// --- effects ---

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = _nextId++;
    std::string line = "effect play " + file + " loop=" + (loop ? "1" : "0");
    // The three values appear only when one differs from its default, and then together: gain 0.5
    // gives effect play btn.mp3 loop=0 pitch=1 pan=0 gain=0.5 id=4. Pitch and pan go no further
    // than this line.
    if (pitch != 1.0f || pan != 0.0f || gain != 1.0f)
        line += " pitch=" + num(pitch) + " pan=" + num(pan) + " gain=" + num(gain);
    record(line + " id=" + std::to_string(id));

    // Forget one-shots that have ended so the set stays small.
    for (auto it = _effects.begin(); it != _effects.end();)
        it = _backend->isEffectPlaying(*it) ? std::next(it) : _effects.erase(it);

    std::string path = resolve(file);
    _backend->playEffect(id, path, loop, gain);
    if (!path.empty()) {
        // With a missing file the id stays out of _effects and so never reads as playing.
        _effects.insert(id);
        if (loop) _loopingEffects.insert(id);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    record("effect stop " + std::to_string(id));
    _loopingEffects.erase(id);
    // Unknown or already finished: nothing to stop.
    if (_effects.erase(id) == 0 || !_backend->isEffectPlaying(id)) return;
    _backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    record("effect stopAll");
    _effects.clear();
    _loopingEffects.clear();
    _backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects() { record("effect pauseAll"); }

void AudioEngine::resumeAllEffects() { record("effect resumeAll"); }

bool AudioEngine::isEffectPlaying(unsigned id) const { return _effects.count(id) && _backend->isEffectPlaying(id); }

void AudioEngine::preloadEffect(const std::string& file) {
    record("effect preload " + file);
    resolve(file);
}

void AudioEngine::setEffectsVolume(float volume) {
    // Clamped before recording, so 1.5 is written as 1.
    _effectsVolume = clamp01(volume);
    record("effects volume " + num(_effectsVolume));
    _backend->setEffectsVolume(_effectsVolume);
}

// Ended one-shots can stay in _effects until the next playEffect, so they are filtered out here.
std::set<unsigned> AudioEngine::getPlayingEffects() const {
    std::set<unsigned> out;
    for (unsigned id : _effects)
        if (_backend->isEffectPlaying(id)) out.insert(id);
    return out;
}

}  // namespace eng
