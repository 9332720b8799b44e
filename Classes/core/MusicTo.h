#pragma once
// Fades the volume of an audio track from what it is at the start to a
// target over the duration.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

class MusicTo : public eng::ActionInterval {
public:
    static MusicTo* create(float duration, float targetVolume, int32_t audioId);
    bool init(float duration, float targetVolume, int32_t audioId);

    MusicTo* clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    // Per-track volumes (the audio engine keeps only the two global ones);
    // a track never set reads 1.
    static float getTrackVolume(int32_t audioId);
    static void setTrackVolume(int32_t audioId, float volume);
    static void resetTrackVolumes();

private:
    int32_t _audioId = 0;
    float _targetVolume = 0;
    float _startVolume = 0;
};
