#pragma once
// Zero-length action for sequences: queues an animation on a track of a
// skeleton behind what it plays (at once when the track is empty).
#include <cstdint>
#include <string>

#include "core/SkeletonTrackAction.h"

class AddAnimation : public SkeletonTrackAction {
public:
    static AddAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track);
    AddAnimation* clone() const override;
    void update(float t) override;
};
