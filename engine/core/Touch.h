#pragma once
// One finger. Points are kept in view space (design points, y down); the GL
// accessors flip y against the design height.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch() = default;
    static Touch* create();

    // The first call sets the start point; later calls move the current point
    // and keep the old one as the previous point.
    void setTouchInfo(int id, float viewX, float viewY);

    int getID() const { return _id; }
    int getId() const { return _id; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;  // GL: current minus previous

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

private:
    int _id = 0;
    bool _startCaptured = false;
    Vec2 _point, _prevPoint, _startPoint;
};

// View point (y down) -> GL point (y up) against the current design height.
Vec2 touchViewToGL(const Vec2& viewPoint);
Vec2 touchGLToView(const Vec2& glPoint);

}  // namespace eng
