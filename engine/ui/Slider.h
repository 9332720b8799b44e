#pragma once
// A horizontal slider: bar, optional progress bar and a ball. The percentage
// (0..100) is the truncated 100·x/width of the touch in the slider's space,
// clamped. Its pictures are retained, not children; the callback, and what it
// captures, is kept until replaced.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Renderer;
class Sprite;
class Touch;

class Slider : public Node {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using TextureResType = ::eng::TextureResType;
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    Slider();
    ~Slider() override;
    static Slider* create();
    static Slider* create(const std::string& barTexture, const std::string& ballNormal,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // With nine-slice on, the bar stretches to the content size; off, the
    // content size follows the bar picture.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setContentSize(const Size& size) override;

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int max) { _maxPercent = max > 0 ? max : 100; }
    int getMaxPercent() const { return _maxPercent; }

    void addEventListener(const ccSliderCallback& callback) { _callback = callback; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }

    // Percentage a touch at this GL point would set.
    int percentAt(const Vec2& glPoint) const;
    // The ball's box in the slider's space.
    Rect getBallBox() const;
    Sprite* getBallPicture() const;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // Binds the handlers below to the widget's listener.
    template <class T>
    friend EventListenerTouchOneByOne* makeTouchListener(T* node, bool swallow);
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void fire(EventType type);
    void layout();
    static void replace(Sprite*& slot, Sprite* picture);

    Sprite* _bar = nullptr;
    Sprite* _progress = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;
    ccSliderCallback _callback;
    bool _scale9 = false;
    Rect _capInsets;
    int _percent = 0;
    int _maxPercent = 100;
    bool _enabled = true, _touchEnabled = true;
    bool _tracking = false;
    int _touchId = -1;
};

}  // namespace eng
