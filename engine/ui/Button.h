#pragma once
// An image button: normal, pressed and disabled pictures (a missing one falls
// back to the normal picture). Its picture is drawn by the button itself and
// is not one of its children; children the game adds (badges) are. It takes
// and swallows touches that begin inside it and clicks when such a touch ends
// inside. The callbacks, and what they capture, are kept until replaced.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Renderer;
class Sprite;
class Touch;

enum class TextureResType { LOCAL, PLIST };

// A picture for a widget: a file, or a sprite-frame name. Null for "".
// Retained: the widget owns it without making it a child.
Sprite* loadWidgetPicture(const std::string& name, TextureResType type);
// Draws an internal picture with the owner's displayed colour and opacity.
void drawWidgetPicture(Sprite* picture, const Node* owner, Renderer& renderer, const AffineTransform& ownerWorld);

class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TextureResType = ::eng::TextureResType;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;

    Button();
    ~Button() override;
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickCallback = callback; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchCallback = callback; }

    // Disabling also shows the disabled picture (setBright(false)).
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    bool isHighlighted() const { return _highlighted; }

    // Zooms the picture while pressed.
    void setPressedActionEnabled(bool enabled) { _pressedAction = enabled; }
    bool isPressedActionEnabled() const { return _pressedAction; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // GL points of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return _touchBegan; }
    const Vec2& getTouchMovePosition() const { return _touchMoved; }
    const Vec2& getTouchEndPosition() const { return _touchEnded; }

    // Kept for the game; the title is not drawn.
    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name) { _titleFontName = name; }
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

    // Inside the button and visible through every scroll view above it.
    bool hitTest(const Vec2& glPoint) const;
    // Ends the current touch as cancelled (a scroll view took it over).
    void cancelTouch();

    // The picture shown now (internal, not a child).
    Sprite* getCurrentPicture() const;
    Sprite* getNormalPicture() const { return _normal; }

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionExtra() const override;

private:
    // Binds the handlers below to the widget's listener.
    template <class T>
    friend EventListenerTouchOneByOne* makeTouchListener(T* node, bool swallow);
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void fire(TouchEventType type);
    void setPicture(Sprite*& slot, Sprite* picture);
    void layoutPictures();

    Sprite* _normal = nullptr;    // retained
    Sprite* _pressed = nullptr;   // retained, null = normal
    Sprite* _disabled = nullptr;  // retained, null = normal
    EventListenerTouchOneByOne* _listener = nullptr;
    ccWidgetClickCallback _clickCallback;
    ccWidgetTouchCallback _touchCallback;
    bool _enabled = true, _bright = true, _touchEnabled = true;
    bool _highlighted = false;
    bool _tracking = false, _cancelled = false;
    int _touchId = -1;
    bool _pressedAction = false;
    float _zoomScale = 0.1f;
    Vec2 _touchBegan, _touchMoved, _touchEnded;
    std::string _titleText, _titleFontName;
    float _titleFontSize = 12;
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace eng
