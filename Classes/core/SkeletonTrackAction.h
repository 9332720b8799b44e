#pragma once
// Base of the zero-length actions that put an animation on a skeleton's
// track at their point of a sequence.
#include <cstdint>
#include <string>

#include "engine/actions/FiniteTimeAction.h"

namespace eng { class SkeletonAnimation; }

class SkeletonTrackAction : public eng::ActionInterval {
public:
    ~SkeletonTrackAction() override;
    bool init(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track);

    eng::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    const std::string& getAnimationName() const { return _name; }

protected:
    eng::SkeletonAnimation* _skeleton = nullptr;  // retained
    std::string _name;
    bool _loop = false;
    int32_t _track = 0;
};
