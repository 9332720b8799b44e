#pragma once
// The window and its design space: frame size in pixels, design resolution,
// and the mapping between the two. The director holds the current view.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// Stored only: every policy maps like EXACT_FIT.
enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// Window/design-space mapping. Exact fit: x and y scaled independently.
class GLView : public Ref {
public:
    static GLView* create(const std::string& title, int frameWidth, int frameHeight);
    // With the default frame size (the host's window size, 1024x768 at start).
    static GLView* create(const std::string& title);
    static void setDefaultFrameSize(int width, int height);
    static Size getDefaultFrameSize();
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
        _policy = policy;
        setDesignResolutionSize(width, height);
    }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    float getScaleX() const { return _designSize.width > 0 ? _frameSize.width / _designSize.width : 1; }
    float getScaleY() const { return _designSize.height > 0 ? _frameSize.height / _designSize.height : 1; }
    // Window pixels (y down) -> view points (design space, y down).
    Vec2 pixelsToView(float px, float py) const;
    // A design-space point (GL, y up) -> window pixels (y down).
    Vec2 designToPixels(float x, float y) const;
    const std::string& getTitle() const { return _title; }
    // GL context attributes and the like, stored only.
    void setContextAttrs(int r, int g, int b, int a, int depth, int stencil) { _attrs = {r, g, b, a, depth, stencil}; }

private:
    std::string _title;
    Size _frameSize{1024, 768};
    Size _designSize{1024, 768};
    std::vector<int> _attrs;
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
};

}  // namespace eng
