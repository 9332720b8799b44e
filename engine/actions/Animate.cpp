/*
 * Turns elapsed time into a frame position and puts that frame on the sprite. startWithTarget
 * resets the position and, if asked, keeps the sprite's current frame; update and applyTime then
 * pick a position, and show sets the frame when the position has changed. The kept frame goes back
 * at the end or on an early stop, whichever comes first.
 */
#include "engine/actions/Animate.h"

#include <cmath>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

namespace eng {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->initWithAnimation(animation);
    return autoreleased(a);
}

Animate::~Animate() {
    safeRelease(_originalFrame);
    safeRelease(_animation);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) log("Animate: no animation");
    _animation = animation;
    safeRetain(_animation);
    // Four frames of 0.1 seconds with 2 loops give 0.8. The length is fixed here, so later changes
    // to the animation don't alter it. No animation gives 0.
    const double d = animation ? animation->getDuration() * animation->getLoops() : 0.0;
    ActionInterval::initWithDuration(d);
    return true;
}

Animate* Animate::clone() const { return Animate::create(_animation ? _animation->clone() : nullptr); }

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    const auto& frames = _animation->getFrames().raw();
    // Delay and loops carry over unchanged, so the reverse lasts as long. The restore flag is set
    // separately because the factory doesn't take it.
    std::vector<SpriteFrame*> reversed(frames.rbegin(), frames.rend());
    auto* a = Animation::createWithSpriteFrames(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    a->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (target && !_sprite) log("Animate: the target is not a sprite; nothing is shown");
    // With -1 the first show can't match the old position, so a restarted action sets its frame
    // again.
    _shown = -1;
    _frameIndex = -1;
    safeRelease(_originalFrame);
    if (_sprite && _animation && _animation->getRestoreOriginalFrame()) {
        _originalFrame = _sprite->getSpriteFrame();
        safeRetain(_originalFrame);
    }
}

void Animate::restoreOriginal() {
    if (_sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
}

void Animate::stop() {
    // Must come before _sprite is cleared, as restoring needs it. The release after it covers a
    // stop without a target.
    if (_target) restoreOriginal();
    safeRelease(_originalFrame);
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::show(int64_t index) {
    // An unchanged position leaves the sprite alone, which also spares a frame set by other code
    // until the next change.
    if (index == _shown) return;
    _shown = index;
    const auto& frames = _animation->getFrames();
    // The position runs over the loops: with 4 frames, position 6 is frame 2. The caller must have
    // ruled out an empty list.
    _frameIndex = static_cast<int>(index % static_cast<int64_t>(frames.size()));
    _sprite->setSpriteFrame(frames.at(static_cast<size_t>(_frameIndex)));
}

void Animate::update(float t) { applyTime(t * _duration, t >= 1.0f); }

void Animate::applyTime(double time, bool end) {
    if (!_target || !_sprite || !_animation || _animation->getFrames().empty()) return;
    const int64_t count = static_cast<int64_t>(_animation->getFrames().size());
    const int64_t total = count * static_cast<int64_t>(_animation->getLoops());
    // Zero loops show nothing.
    if (total <= 0) return;
    if (end) {
        // Shown even if a long step skipped frames. Restoring comes after, so getCurrentFrameIndex
        // still reports the last frame.
        show(total - 1);
        restoreOriginal();
        return;
    }
    const double delay = _animation->getDelayPerUnit();
    // With a delay of 0.5, time 1.2 gives position 2. The epsilon keeps a time that rounding left
    // just short of a frame's start from showing the frame before. Without a positive delay the
    // last position is used.
    int64_t index = delay > 0 ? static_cast<int64_t>(std::floor((time + kActionEpsilon) / delay)) : total - 1;
    if (index < 0) index = 0;
    if (index > total - 1) index = total - 1;
    show(index);
}

}  // namespace eng
