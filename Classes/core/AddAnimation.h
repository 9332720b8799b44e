#pragma once
// Zero-length action for sequences: queues an animation on a track of a
// skeleton behind what it plays (at once when the track is empty).
#include <cstdint>
#include <string>

#include "engine/actions/Action.h"

namespace eng { class SkeletonAnimation; }

class AddAnimation : public eng::ActionInterval {
public:
    static AddAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                                int32_t track);
    ~AddAnimation() override;
    bool init(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track);

    AddAnimation* clone() const override;
    void update(float t) override;

    eng::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    const std::string& getAnimationName() const { return _name; }

private:
    eng::SkeletonAnimation* _skeleton = nullptr;  // retained
    std::string _name;
    bool _loop = false;
    int32_t _track = 0;
};
