/*
 * Delays a picture change by splitting the work in two: the action itself only lasts the delay,
 * while startWithTarget launches a separate sequence on the target that waits equally long and
 * then shows the file.
 */
#include "core/ImageChange.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Node.h"

using namespace eng;

ImageChange* ImageChange::create(const std::string& file, float delay) {
    auto* a = new ImageChange();
    a->init(file, delay);
    return autoreleased(a);
}

ImageChange* ImageChange::create(const std::string& file) { return create(file, 0.0f); }

bool ImageChange::init(const std::string& file, float delay) {
    initWithDuration(delay);
    _file = file;
    return true;
}

ImageChange* ImageChange::clone() const { return create(_file, static_cast<float>(_duration)); }

void ImageChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // A one-frame animation does the swap; its 0.1 s belongs to the separate sequence, so it does
    // not lengthen this action.
    Animation* picture = Animation::create();
    picture->addSpriteFrameWithFile(_file);
    picture->setDelayPerUnit(0.1f);
    target->runAction(Sequence::create(DelayTime::create(static_cast<float>(_duration)), Animate::create(picture)));
}
