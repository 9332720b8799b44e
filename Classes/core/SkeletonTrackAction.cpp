#include "core/SkeletonTrackAction.h"

#include "engine/skeleton/SkeletonAnimation.h"

SkeletonTrackAction::~SkeletonTrackAction() {
    if (_skeleton) _skeleton->release();
}

bool SkeletonTrackAction::init(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track) {
    initWithDuration(0);
    // Held so a sequence that outlives its cat cannot reach a freed node.
    if (skeleton) skeleton->retain();
    if (_skeleton) _skeleton->release();
    _skeleton = skeleton;
    _name = name;
    _loop = loop;
    _track = track;
    return true;
}
