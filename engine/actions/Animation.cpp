/*
 * Builds and copies the frame list that Animate plays. The file and texture variants narrow down
 * to addSpriteFrame, which refuses null, and setFrames skips null too, so the list holds real
 * frames. Duration is computed from the list on request, so it follows later additions and delay
 * changes.
 */
#include "engine/actions/Animation.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

Animation* Animation::create() { return autoreleased(new Animation()); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* a = new Animation();
    a->setFrames(frames);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return autoreleased(a);
}

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delayPerUnit,
                                             unsigned int loops) {
    return createWithSpriteFrames(frames.raw(), delayPerUnit, loops);
}

void Animation::setFrames(const std::vector<SpriteFrame*>& frames) {
    _frames.clear();
    for (SpriteFrame* f : frames) {
        // Nulls are dropped silently here, which also shortens the duration: 5 entries with one
        // null at 0.1 seconds last 0.4.
        if (f) _frames.pushBack(f);
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation::addSpriteFrame: null frame ignored");
        return;
    }
    _frames.pushBack(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    // A picture that can't be loaded is logged and left out, and the animation goes on with one
    // frame fewer.
    if (!texture) {
        log("Animation: no picture for frame %s", filename.c_str());
        return;
    }
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

double Animation::getDuration() const {
    // Zero for an empty list or a zero delay. Loops are not included; Animate multiplies by them.
    return static_cast<double>(_frames.size()) * static_cast<double>(_delayPerUnit);
}

Animation* Animation::clone() const {
    // The copy has its own list but points to the same frame objects. The restore flag must be
    // copied by hand, because the factory leaves it at false.
    auto* a = createWithSpriteFrames(_frames, _delayPerUnit, _loops);
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

}  // namespace eng
