/*
 * Fades a track by writing interpolated volumes into a static table keyed by audio id, which all
 * MusicTo actions and the static accessors share.
 */
#include "core/MusicTo.h"

#include <algorithm>
#include <map>

using namespace eng;

namespace {
std::map<int32_t, float>& trackVolumes() {
    static std::map<int32_t, float> volumes;
    return volumes;
}
}  // namespace

float MusicTo::getTrackVolume(int32_t audioId) {
    auto it = trackVolumes().find(audioId);
    return it == trackVolumes().end() ? 1.0f : it->second;
}

// Clamped to 0..1, so an overshooting fade or an out-of-range target cannot store more than full
// volume or less than silence.
void MusicTo::setTrackVolume(int32_t audioId, float volume) { trackVolumes()[audioId] = std::clamp(volume, 0.0f, 1.0f); }

void MusicTo::resetTrackVolumes() { trackVolumes().clear(); }

MusicTo* MusicTo::create(float duration, float targetVolume, int32_t audioId) {
    auto* a = new MusicTo();
    a->init(duration, targetVolume, audioId);
    return autoreleased(a);
}

bool MusicTo::init(float duration, float targetVolume, int32_t audioId) {
    initWithDuration(duration);
    _targetVolume = targetVolume;
    _audioId = audioId;
    return true;
}

MusicTo* MusicTo::clone() const { return create(static_cast<float>(_duration), _targetVolume, _audioId); }

void MusicTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so the fade continues from whatever earlier
    // actions left.
    _startVolume = getTrackVolume(_audioId);
}

// From 1 to 0.2, t = 0.5 stores 0.6.
void MusicTo::update(float t) { setTrackVolume(_audioId, _startVolume + (_targetVolume - _startVolume) * t); }
