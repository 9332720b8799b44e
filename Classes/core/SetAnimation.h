#pragma once
// Zero-length action for sequences: switches a track of a skeleton to an
// animation, replacing what the track plays.
#include <cstdint>
#include <string>

#include "engine/actions/Action.h"

namespace eng { class SkeletonAnimation; }

class SetAnimation : public eng::ActionInterval {
public:
    static SetAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                                int32_t track);
    ~SetAnimation() override;
    bool init(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track);

    SetAnimation* clone() const override;
    void update(float t) override;

    eng::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    const std::string& getAnimationName() const { return _name; }

private:
    eng::SkeletonAnimation* _skeleton = nullptr;  // retained
    std::string _name;
    bool _loop = false;
    int32_t _track = 0;
};
