#pragma once
// Base of the shop's full-screen layers: one one-by-one touch listener at the
// layer's scene-graph priority that claims every touch without swallowing it
// (the frame's tabs under a page keep working), and the last touch point in
// the layer's space. The handlers only keep and log the point; a page that
// acts on touches overrides them.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class ShopLayer : public eng::Layer {
public:
    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    const eng::Vec2& touchPoint() const { return _touchPoint; }

protected:
    // Keeps the touch's point in this layer's space and returns it.
    const eng::Vec2& keepTouch(const eng::Touch* touch);

    eng::Vec2 _touchPoint;
};
