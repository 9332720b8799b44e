#pragma once
// Zero-length action for sequences: switches a track of a skeleton to an
// animation, replacing what the track plays.
#include <cstdint>
#include <string>

#include "core/SkeletonTrackAction.h"

class SetAnimation : public SkeletonTrackAction {
public:
    static SetAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track);
    SetAnimation* clone() const override;
    void update(float t) override;
};
