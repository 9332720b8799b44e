/*
 * Runs and draws a clickable picture widget. Its touches come from one listener, made in init and
 * registered on entering the scene: the began handler claims a touch by id, the move, end and
 * cancel handlers ignore other touches, and end or cancel frees the button again. Each handler
 * shows the touch to the nearest scroll view above before any callback runs, so the scroll view
 * can call cancelTouch in between. The tracking, cancelled and highlighted flags link these steps,
 * and drawing picks its picture from the highlight and the bright flag.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace eng {

Sprite* loadWidgetPicture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    Sprite* s = type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    // This reference belongs to the calling widget, which must release it because the picture
    // never joins the node tree.
    if (s) s->retain();
    return s;
}

// Opacity and colour are copied at each draw: a picture outside the child list gets nothing by
// cascading from its owner.
void drawWidgetPicture(Sprite* picture, const Node* owner, Renderer& renderer, const AffineTransform& ownerWorld) {
    if (!picture) return;
    picture->setOpacity(owner->getDisplayedOpacity());
    picture->setColor(owner->getDisplayedColor());
    picture->visit(renderer, ownerWorld);
}

Button::Button() { _anchorPoint = Vec2(0.5f, 0.5f); }

Button::~Button() {
    safeRelease(_normal);
    safeRelease(_pressed);
    safeRelease(_disabled);
    // The node's own teardown unregisters the listener.
    safeRelease(_listener);
}

Button* Button::create() {
    auto* b = new Button();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    auto* b = new Button();
    if (!b->init(normal, pressed, disabled, type)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool Button::init() {
    if (!Node::init()) return false;
    _anchorPoint = Vec2(0.5f, 0.5f);
    // A repeated init keeps the first listener, so only one reference is ever held.
    if (!_listener) _listener = makeTouchListener(this, /*swallow=*/true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// Takes over the reference that loadWidgetPicture retained. A null picture empties the slot, and
// getCurrentPicture then falls back to the normal one.
void Button::setPicture(Sprite*& slot, Sprite* picture) {
    safeRelease(slot);
    slot = picture;
    layoutPictures();
}

void Button::layoutPictures() {
    // Only the normal picture sets the size, so the touch area stays the same in every state. The
    // others are centred on it: with a normal picture of 100x40, a pressed one of 120x50 sits at
    // (50, 20) and overhangs by 10 and 5 on each side.
    if (_normal) setContentSize(_normal->getContentSize());
    for (Sprite* s : {_normal, _pressed, _disabled}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        s->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    setPicture(_normal, loadWidgetPicture(name, type));
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    setPicture(_pressed, loadWidgetPicture(name, type));
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    setPicture(_disabled, loadWidgetPicture(name, type));
}

Sprite* Button::getCurrentPicture() const {
    // Bright is tested first, so a dimmed button never shows its pressed picture.
    if (!_bright) return _disabled ? _disabled : _normal;
    if (_highlighted) return _pressed ? _pressed : _normal;
    return _normal;
}

void Button::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
    if (!enabled && _tracking) cancelTouch();
}

void Button::setBright(bool bright) { _bright = bright; }

void Button::setSwallowTouches(bool swallow) {
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Button::isSwallowTouches() const { return _listener && _listener->isSwallowTouches(); }

void Button::onEnter() {
    Node::onEnter();
    // Entering again with a listener that is still registered must not add it twice.
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Button::onExit() {
    // Leaving the scene drops the touch without a CANCELED callback; later events of that touch
    // fail the tracking test.
    if (_tracking) {
        _tracking = false;
        _highlighted = false;
        _touchId = -1;
    }
    Node::onExit();
}

bool Button::hitTest(const Vec2& glPoint) const {
    Vec2 local = convertToNodeSpace(glPoint);
    if (!Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local)) return false;
    return ScrollView::isVisibleThroughScrollViews(this, glPoint);
}

void Button::fire(TouchEventType type) {
    if (!_touchCallback) return;
    // Calling a copy lets the callback replace itself while it runs.
    ccWidgetTouchCallback cb = _touchCallback;
    cb(this, type);
}

bool Button::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_enabled || !_touchEnabled) return false;
    // A hidden ancestor hides the button too, so the whole parent chain must be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p)) return false;
    // The scroll view or a callback may drop the last other reference to the button; this guard
    // keeps it alive until the handler returns.
    RefGuard keep(this);
    _tracking = true;
    _cancelled = false;
    _touchId = touch->getID();
    _touchBegan = _touchMoved = p;
    _highlighted = true;
    if (ScrollView* sv = ScrollView::findAncestor(this)) sv->interceptTouch(EventTouch::EventCode::BEGAN, this, touch);
    // Tracking is tested again because onExit clears it if the button left the scene during the
    // call above.
    if (_tracking) fire(TouchEventType::BEGAN);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    RefGuard keep(this);
    _touchMoved = touch->getLocation();
    if (ScrollView* sv = ScrollView::findAncestor(this)) sv->interceptTouch(EventTouch::EventCode::MOVED, this, touch);
    // After cancelTouch the scroll view still gets the moves, but the game has already had its
    // CANCELED and hears no more.
    if (_cancelled) return;
    _highlighted = hitTest(_touchMoved);
    fire(TouchEventType::MOVED);
}

void Button::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    RefGuard keep(this);
    _touchEnded = touch->getLocation();
    if (ScrollView* sv = ScrollView::findAncestor(this)) sv->interceptTouch(EventTouch::EventCode::ENDED, this, touch);
    // Read after the scroll view call, so a cancel made there counts. The state is reset before
    // the callbacks, so one that disables the button finds no touch to cancel and causes no extra
    // CANCELED.
    bool wasCancelled = _cancelled;
    _tracking = false;
    _cancelled = false;
    _highlighted = false;
    _touchId = -1;
    if (wasCancelled) return;
    // Ending inside gives ENDED and then the click; ending outside, or on a disabled button, gives
    // CANCELED and no click.
    if (_enabled && hitTest(_touchEnded)) {
        fire(TouchEventType::ENDED);
        if (_clickCallback) {
            ccWidgetClickCallback cb = _clickCallback;
            cb(this);
        }
    } else {
        fire(TouchEventType::CANCELED);
    }
}

void Button::onTouchCancelled(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _touchId) return;
    RefGuard keep(this);
    if (ScrollView* sv = ScrollView::findAncestor(this))
        sv->interceptTouch(EventTouch::EventCode::CANCELLED, this, touch);
    bool wasCancelled = _cancelled;
    _tracking = false;
    _cancelled = false;
    _highlighted = false;
    _touchId = -1;
    if (!wasCancelled) fire(TouchEventType::CANCELED);
}

void Button::cancelTouch() {
    if (!_tracking || _cancelled) return;
    // The touch stays ours (so it keeps reaching the scroll view) but no longer clicks.
    _cancelled = true;
    _highlighted = false;
    fire(TouchEventType::CANCELED);
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    Sprite* pic = getCurrentPicture();
    if (!pic) return;
    // The default zoom scale of 0.1 draws a pressed picture at 1.1. The scale is set on every
    // draw, so it returns to 1 after release.
    float zoom = (_pressedAction && _highlighted) ? 1.0f + _zoomScale : 1.0f;
    pic->setScale(zoom);
    drawWidgetPicture(pic, this, renderer, transform);
}

std::string Button::getDescriptionExtra() const { return _enabled ? " enabled=1" : " enabled=0"; }

}  // namespace eng
