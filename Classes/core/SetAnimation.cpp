/*
 * Holds a retained skeleton and the animation's settings from create() until update() runs, and
 * only then starts the animation; without a skeleton it does nothing.
 */
#include "core/SetAnimation.h"

#include "engine/skeleton/SkeletonAnimation.h"

using namespace eng;

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track) {
    auto* a = new SetAnimation();
    a->init(skeleton, name, loop, track);
    return autoreleased(a);
}

SetAnimation* SetAnimation::clone() const { return create(_skeleton, _name, _loop, _track); }

void SetAnimation::update(float) {
    if (_skeleton) _skeleton->setAnimation(_track, _name, _loop);
}
