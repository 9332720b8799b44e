/*
 * Each update queues the stored animation on the skeleton's track with zero delay and ignores the
 * time passed; with a null skeleton it does nothing.
 */
#include "core/AddAnimation.h"

#include "engine/skeleton/SkeletonAnimation.h"

using namespace eng;

AddAnimation* AddAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop, int32_t track) {
    auto* a = new AddAnimation();
    a->init(skeleton, name, loop, track);
    return autoreleased(a);
}

AddAnimation* AddAnimation::clone() const { return create(_skeleton, _name, _loop, _track); }

void AddAnimation::update(float) {
    if (_skeleton) _skeleton->addAnimation(_track, _name, _loop, 0);
}
