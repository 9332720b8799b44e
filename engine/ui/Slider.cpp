/*
 * Turns one finger's touch into a percentage and draws a bar, a progress strip and a ball from it.
 * Loading a picture, an accepted resize and setPercent() end in layout(), which places the
 * pictures, so draw() only picks which to show. onTouchBegan() claims a touch, and _tracking and
 * _touchId tie the later handlers to it until it ends, is cancelled or the node exits. init()
 * makes the listener and onEnter() registers it, so a slider whose init() has not run gets no
 * touches.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace eng {

Slider::Slider() { _anchorPoint = Vec2(0.5f, 0.5f); }

Slider::~Slider() {
    for (Sprite** s : {&_bar, &_progress, &_ballNormal, &_ballPressed, &_ballDisabled}) safeRelease(*s);
    safeRelease(_listener);
}

Slider* Slider::create() { return createAutoreleased<Slider>(); }

Slider* Slider::create(const std::string& barTexture, const std::string& ballNormal, TextureResType type) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(barTexture, type);
    s->loadSlidBallTextureNormal(ballNormal, type);
    return s;
}

bool Slider::init() {
    if (!Node::init()) return false;
    _anchorPoint = Vec2(0.5f, 0.5f);
    if (!_listener) _listener = makeTouchListener(this, /*swallow=*/true);
    return true;
}

// Stores the picture without retaining it, so the slot takes over the caller's reference, which
// the next replace() or the destructor releases.
void Slider::replace(Sprite*& slot, Sprite* picture) {
    safeRelease(slot);
    slot = picture;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    replace(_bar, loadWidgetPicture(name, type));
    // The base version is called by name because this class's setContentSize() returns early once
    // a bar is present without nine-slice.
    if (_bar && !_scale9) Node::setContentSize(_bar->getContentSize());
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    replace(_ballNormal, loadWidgetPicture(name, type));
    layout();
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
    replace(_ballPressed, loadWidgetPicture(name, type));
    layout();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
    replace(_ballDisabled, loadWidgetPicture(name, type));
    layout();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    replace(_progress, loadWidgetPicture(name, type));
    layout();
}

void Slider::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (!enabled && _bar) Node::setContentSize(_bar->getContentSize());
    layout();
}

void Slider::setContentSize(const Size& size) {
    // Without nine-slice the bar picture decides the size.
    if (!_scale9 && _bar) return;
    Node::setContentSize(size);
    layout();
}

void Slider::setPercent(int percent) {
    if (percent < 0) percent = 0;
    if (percent > _maxPercent) percent = _maxPercent;
    _percent = percent;
    layout();
}

// With width 200 and maximum 100, x = 51 gives 25.5 and so 25, while x = -3 gives -1 and is
// clamped to 0. Clamping happens before the cast because converting a double outside int's range
// is undefined.
int Slider::percentAt(const Vec2& glPoint) const {
    if (_contentSize.width <= 0) return 0;
    Vec2 local = convertToNodeSpace(glPoint);
    double p = std::trunc(double(_maxPercent) * double(local.x) / double(_contentSize.width));
    if (p < 0) p = 0;
    if (p > _maxPercent) p = _maxPercent;
    return int(p);
}

// With width 200 and 25 of 100, frac is 0.25: the ball's centre sits at x = 50, and a progress
// picture 400 wide is scaled by 50 / 400 = 0.125. The strip is anchored at its left edge so that
// it grows rightwards. All three balls are placed, so switching between them needs no new layout.
void Slider::layout() {
    float w = _contentSize.width, h = _contentSize.height;
    float frac = _maxPercent > 0 ? float(_percent) / float(_maxPercent) : 0.0f;
    if (_bar) {
        Size s = _bar->getContentSize();
        _bar->setAnchorPoint(Vec2(0.5f, 0.5f));
        _bar->setPosition(w / 2, h / 2);
        _bar->setScale(_scale9 && s.width > 0 ? w / s.width : 1.0f, _scale9 && s.height > 0 ? h / s.height : 1.0f);
    }
    if (_progress) {
        Size s = _progress->getContentSize();
        _progress->setAnchorPoint(Vec2(0.0f, 0.5f));
        _progress->setPosition(0, h / 2);
        float sx = s.width > 0 ? (w * frac) / s.width : 0.0f;
        float sy = _scale9 && s.height > 0 ? h / s.height : 1.0f;
        _progress->setScale(sx, sy);
    }
    for (Sprite* b : {_ballNormal, _ballPressed, _ballDisabled}) {
        if (!b) continue;
        b->setAnchorPoint(Vec2(0.5f, 0.5f));
        b->setPosition(w * frac, h / 2);
    }
}

// Disabled wins over pressed, and a state without its own picture falls back to the normal ball.
Sprite* Slider::getBallPicture() const {
    if (!_enabled && _ballDisabled) return _ballDisabled;
    if (_tracking && _ballPressed) return _ballPressed;
    return _ballNormal;
}

Rect Slider::getBallBox() const {
    // The normal ball stands for the hit area in every state; without it the box is an empty
    // rectangle at the ball's position.
    Sprite* b = _ballNormal;
    return b ? b->getBoundingBox() : Rect(_contentSize.width * _percent / float(_maxPercent), _contentSize.height / 2, 0, 0);
}

void Slider::onEnter() {
    Node::onEnter();
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Slider::onExit() {
    // A drag cut short by leaving is dropped without an event. If _tracking stayed set,
    // onTouchBegan() would refuse every later touch.
    _tracking = false;
    _touchId = -1;
    Node::onExit();
}

void Slider::fire(EventType type) {
    if (!_callback) return;
    RefGuard keep(this);
    // The copy keeps the function alive while it runs, even if it calls addEventListener() and
    // replaces _callback.
    ccSliderCallback cb = _callback;
    cb(this, type);
}

bool Slider::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_enabled || !_touchEnabled) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = touch->getLocation();
    Vec2 local = convertToNodeSpace(p);
    // The ball can stick out of the content box: one 40 wide at 0 percent covers x from -20 to 20,
    // so a touch at -10 still grabs it.
    bool inside = Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local) ||
                  getBallBox().containsPoint(local);
    if (!inside || !ScrollView::isVisibleThroughScrollViews(this, p)) return false;
    _tracking = true;
    _touchId = touch->getID();
    // The new percentage is stored before either event, so a listener already reads it on
    // ON_SLIDEBALL_DOWN.
    setPercent(percentAt(p));
    fire(EventType::ON_SLIDEBALL_DOWN);
    fire(EventType::ON_PERCENTAGE_CHANGED);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    setPercent(percentAt(touch->getLocation()));
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    // Tracking ends before the event, so the callback already sees the slider released.
    _tracking = false;
    _touchId = -1;
    fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    _tracking = false;
    _touchId = -1;
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& transform) {
    drawWidgetPicture(_bar, this, renderer, transform);
    if (_percent > 0) drawWidgetPicture(_progress, this, renderer, transform);
    drawWidgetPicture(getBallPicture(), this, renderer, transform);
}

}  // namespace eng
