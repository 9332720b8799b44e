#include "core/SetAnimation.h"

#include "engine/skeleton/SkeletonAnimation.h"

using namespace eng;

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track) {
    auto* a = new SetAnimation();
    a->init(skeleton, name, loop, track);
    return autoreleased(a);
}

SetAnimation::~SetAnimation() {
    if (_skeleton) _skeleton->release();
}

bool SetAnimation::init(SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track) {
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

SetAnimation* SetAnimation::clone() const { return create(_skeleton, _name, _loop, _track); }

void SetAnimation::update(float) {
    if (_skeleton) _skeleton->setAnimation(_track, _name, _loop);
}
