/*
 * Starts an effect with the action and keeps the id the engine returns, so stop() ends that same
 * effect even when the sound is longer than the duration.
 */
#include "core/SoundAction.h"

#include "engine/audio/AudioEngine.h"

using namespace eng;

SoundAction* SoundAction::create(const std::string& file, float duration, int32_t loop) {
    auto* a = new SoundAction();
    a->init(file, duration, loop);
    return autoreleased(a);
}

bool SoundAction::init(const std::string& file, float duration, int32_t loop) {
    initWithDuration(duration);
    _file = file;
    _loop = loop;
    return true;
}

SoundAction* SoundAction::clone() const { return create(_file, static_cast<float>(_duration), _loop); }

// A sound has no backward form, so this is a plain copy.
SoundAction* SoundAction::reverse() const { return clone(); }

void SoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _effectId = AudioEngine::getInstance().playEffect(_file, _loop != 0, 1.0f, 0.0f, 1.0f);
    _playing = true;
}

void SoundAction::stop() {
    // Without a start, or on a second stop, there is no effect of ours to end.
    if (_playing) {
        _playing = false;
        AudioEngine::getInstance().stopEffect(_effectId);
    }
    ActionInterval::stop();
}
