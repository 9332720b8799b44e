/*
 * Converts points between window pixels and design space, scaling x and y separately by the ratio
 * of frame size to design size.
 */
#include "engine/core/GLView.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
Size s_defaultFrameSize{1024, 768};
}  // namespace

GLView* GLView::create(const std::string& title, int frameWidth, int frameHeight) {
    auto* view = new GLView();
    view->_title = title;
    view->_frameSize = Size(float(frameWidth), float(frameHeight));
    // The design space starts equal to the frame, so both scales are 1 until one of the sizes
    // changes.
    view->_designSize = view->_frameSize;
    view->autorelease();
    return view;
}

GLView* GLView::create(const std::string& title) {
    return create(title, int(s_defaultFrameSize.width), int(s_defaultFrameSize.height));
}

void GLView::setDefaultFrameSize(int width, int height) {
    if (width > 0 && height > 0) s_defaultFrameSize = Size(float(width), float(height));
}

Size GLView::getDefaultFrameSize() { return s_defaultFrameSize; }

void GLView::setFrameSize(float width, float height) { _frameSize = Size(width, height); }

void GLView::setDesignResolutionSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("setDesignResolutionSize: %gx%g is not a size; ignored", double(width), double(height));
        return;
    }
    _designSize = Size(width, height);
}

// y is flipped before scaling: with a 960x640 design on a 1920x1280 frame, (100, 540) gives (200,
// 200).
Vec2 GLView::designToPixels(float x, float y) const {
    return Vec2(x * getScaleX(), (_designSize.height - y) * getScaleY());
}

// No flip here, y stays down. A zero frame side falls back to ratio 1 instead of dividing by zero.
Vec2 GLView::pixelsToView(float px, float py) const {
    float sx = _frameSize.width > 0 ? _designSize.width / _frameSize.width : 1.0f;
    float sy = _frameSize.height > 0 ? _designSize.height / _frameSize.height : 1.0f;
    return Vec2(px * sx, py * sy);
}

}  // namespace eng
