/*
 * Sets up touch listening and turns each touch into a point in the layer's own space, which every
 * handler here keeps in _touchPoint.
 */
#include "shop/ShopLayer.h"

#include "engine/base/Log.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"

using namespace eng;

bool ShopLayer::init() {
    if (!Layer::init()) return false;
    listenTouches(this, /*swallow=*/false);
    return true;
}

// The result refers to _touchPoint itself, so the next touch event changes it.
const Vec2& ShopLayer::keepTouch(const Touch* touch) {
    _touchPoint = convertTouchToNodeSpace(touch);
    return _touchPoint;
}

bool ShopLayer::onTouchBegan(Touch* touch, Event*) {
    keepTouch(touch);
    return true;
}

void ShopLayer::onTouchMoved(Touch* touch, Event*) { keepTouch(touch); }

void ShopLayer::onTouchEnded(Touch* touch, Event*) {
    const Vec2& p = keepTouch(touch);
    log("Vec2(%.0f,%.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
}
