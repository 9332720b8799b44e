/*
 * Keeps a finger's points in view space and flips y on every GL read, so results follow the design
 * height at the time of the call.
 */
#include "engine/core/Touch.h"

#include "engine/core/Director.h"

namespace eng {

namespace {
float designHeight() {
    float h = Director::getInstance()->getWinSize().height;
    // A height of 0 falls back to 768: view y 100 then becomes GL y 668.
    return h > 0 ? h : 768.0f;
}
}  // namespace

Vec2 touchViewToGL(const Vec2& p) { return Vec2(p.x, designHeight() - p.y); }
Vec2 touchGLToView(const Vec2& p) { return Vec2(p.x, designHeight() - p.y); }

Touch* Touch::create() {
    auto* t = new Touch();
    t->autorelease();
    return t;
}

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    _id = id;
    _prevPoint = _point;
    _point = Vec2(viewX, viewY);
    // The first call also overwrites the previous point, so the first delta is zero, not a jump
    // from the origin.
    if (!_startCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startCaptured = true;
    }
}

Vec2 Touch::getLocation() const { return touchViewToGL(_point); }
Vec2 Touch::getPreviousLocation() const { return touchViewToGL(_prevPoint); }
Vec2 Touch::getStartLocation() const { return touchViewToGL(_startPoint); }
Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace eng
