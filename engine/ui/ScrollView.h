#pragma once
// A scrolling view: a window of view size onto an inner container; children
// added to the view go into the container. It starts at the container's top
// (vertical) or left end (horizontal) and follows the finger 1:1, clamped,
// without inertia. A child button's touch that moves more than 10 points along
// the axis becomes a scroll and the button's touch is cancelled.
#include <string>

#include "engine/core/Node.h"
#include "engine/events/Event.h"

namespace eng {

class Button;
class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static constexpr float kScrollThreshold = 10.0f;

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // The content size is the view size.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return _container; }
    // Container position (its lower-left corner in the view's space).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    // Stored; the view neither bounces nor glides.
    void setBounceEnabled(bool on) { _bounce = on; }
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaScrollEnabled(bool on) { _inertia = on; }
    bool isInertiaScrollEnabled() const { return _inertia; }
    void setScrollBarEnabled(bool on) { _scrollBar = on; }
    bool isScrollBarEnabled() const { return _scrollBar; }

    // Drawing outside the view rect is cut off by the renderer when set.
    void setClippingEnabled(bool on) { _clipping = on; }
    bool isClippingEnabled() const { return _clipping; }
    // The view rect in world space (axis-aligned box).
    Rect getViewRect() const;

    // Ease-out scrolls to an end over `time` seconds (linear unless attenuated).
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopAutoScroll();

    // Called by a child widget with each phase of a touch it took.
    void interceptTouch(EventTouch::EventCode code, Button* sender, Touch* touch);

    // The nearest scroll view above a node, or null.
    static ScrollView* findAncestor(const Node* node);
    // False when a clipping scroll view above the node hides the point.
    static bool isVisibleThroughScrollViews(const Node* node, const Vec2& glPoint);

    void onEnter() override;
    void onExit() override;
    // With clipping on, the subtree is drawn between a ClipBegin of the view
    // rect (in the visit's space, so render-texture captures clip too) and a
    // ClipEnd.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    // Binds the handlers below to the widget's listener.
    template <class T>
    friend EventListenerTouchOneByOne* makeTouchListener(T* node, bool swallow);
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    // Ends the drag as an ended touch does.
    void onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
    void startDrag(Touch* touch);
    void dragTo(Touch* touch);
    bool touchInsideView(const Vec2& glPoint) const;
    Vec2 clampPosition(const Vec2& position) const;
    Vec2 minPosition() const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void stepAutoScroll(float dt);
    void placeAtStart();

    Node* _container = nullptr;  // our only real child
    EventListenerTouchOneByOne* _listener = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _touchEnabled = true;
    bool _bounce = false, _inertia = true, _scrollBar = true, _clipping = true;

    // Own drag.
    bool _dragging = false;
    int _dragTouch = -1;
    Vec2 _dragStartTouch, _dragStartPos;
    // A child button's touch.
    Button* _childSender = nullptr;  // not retained; cleared when its touch ends
    bool _childScrolling = false;

    bool _autoScrolling = false;
    float _autoElapsed = 0, _autoTime = 0;
    bool _autoAttenuated = false;
    Vec2 _autoFrom, _autoTo;
};

}  // namespace eng
