/*
 * Moves one inner container behind a fixed window, and every position change by touch or timer
 * ends in a clamp to the container's range. Touches arrive two ways: through the view's own
 * listener, or from a child button through interceptTouch; both share startDrag and dragTo.
 * Starting a drag stops a running automatic scroll, so the two do not compete for the position.
 * Timed scrolls run from a scheduled step that removes itself at the end. Changing the direction
 * or either size puts the container back at its start.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

namespace eng {

namespace {
// Scheduling and unscheduling must use the same key, or the step would keep running.
const char* const kAutoScrollKey = "eng.ScrollView.autoScroll";
}

ScrollView::ScrollView() { _anchorPoint = Vec2(0.5f, 0.5f); }

ScrollView::~ScrollView() {
    safeRelease(_listener);
    safeRelease(_container);
}

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Node::init()) return false;
    _anchorPoint = Vec2(0.5f, 0.5f);
    // The null checks let init run again without replacing the container or the listener.
    if (!_container) {
        _container = new Node();
        _container->init();
        // Goes through the base class because the view's own addChild would add the container to
        // itself.
        Node::addChild(_container, 0);
    }
    if (!_listener) _listener = makeTouchListener(this, /*swallow=*/true);
    return true;
}

// --- sizes and position ---

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    placeAtStart();
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Before init has made the container, only the view's own size is stored.
    if (!_container) return;
    Size inner = _container->getContentSize();
    // The container grows with the view but does not shrink with it; setInnerContainerSize can
    // make it smaller again, down to the view size.
    _container->setContentSize(Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
    placeAtStart();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_container) return;
    _container->setContentSize(
        Size(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height)));
    placeAtStart();
}

const Size& ScrollView::getInnerContainerSize() const {
    return _container ? _container->getContentSize() : Size::ZERO;
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (_container) _container->setPosition(clampPosition(position));
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _container ? _container->getPosition() : Vec2::ZERO;
}

// The lowest allowed position; the highest is 0. A view 100 high over a container 300 high gives y
// = -200, where the tops meet, while y = 0 shows the bottom. A container no larger than the view
// gives 0, so it cannot move.
Vec2 ScrollView::minPosition() const {
    Size inner = getInnerContainerSize();
    return Vec2(std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height));
}

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    Vec2 lo = minPosition();
    return Vec2(clampf(p.x, lo.x, 0.0f), clampf(p.y, lo.y, 0.0f));
}

void ScrollView::placeAtStart() {
    if (!_container) return;
    // Top-left end: the container's top edge at the view's top.
    _container->setPosition(Vec2(0.0f, minPosition().y));
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clipping) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The clip box is built from the transform passed in, with the view's own transform applied
    // once. Begin and end must stay paired around the subtree, or the clip would reach later
    // drawing.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    RenderCommand begin = makeCommand(CommandKind::ClipBegin, nullptr, BlendFunc());
    begin.clipRect = world.applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
    renderer.addCommand(std::move(begin));
    Node::visit(renderer, parentTransform);
    renderer.addCommand(makeCommand(CommandKind::ClipEnd, nullptr, BlendFunc()));
}

// --- children go into the container ---

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) {
    if (_container) _container->addChild(child, localZOrder);
    else Node::addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (_container) _container->addChild(child, localZOrder, tag);
    else Node::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (_container) _container->addChild(child, localZOrder, name);
    else Node::addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only direct children of the container are removed from it. The container itself, null and
    // other nodes go to the base class.
    if (_container && child && child != _container && child->getParent() == _container)
        _container->removeChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but leaves it in place, so children can be added again.
    if (_container) _container->removeAllChildrenWithCleanup(cleanup);
    else Node::removeAllChildrenWithCleanup(cleanup);
}

// --- touches ---

void ScrollView::setSwallowTouches(bool swallow) {
    if (_listener) _listener->setSwallowTouches(swallow);
}

void ScrollView::onEnter() {
    Node::onEnter();
    // A listener that is still registered is not added a second time when the view enters again.
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void ScrollView::onExit() {
    // Leaving in the middle of a touch may mean its end never arrives. If the drag flag stayed
    // set, onTouchBegan would refuse every later touch.
    _dragging = false;
    _dragTouch = -1;
    _childSender = nullptr;
    _childScrolling = false;
    Node::onExit();
}

ScrollView* ScrollView::findAncestor(const Node* node) {
    // Starts at the parent, so passing a scroll view finds the next one outside it;
    // isVisibleThroughScrollViews climbs nested views this way.
    for (Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(n)) return sv;
    return nullptr;
}

bool ScrollView::isVisibleThroughScrollViews(const Node* node, const Vec2& glPoint) {
    for (ScrollView* sv = findAncestor(node); sv; sv = findAncestor(sv))
        if (!sv->touchInsideView(glPoint)) return false;
    return true;
}

// The point is taken into node space, so the test also holds for a moved, scaled or rotated view.
bool ScrollView::touchInsideView(const Vec2& glPoint) const {
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(convertToNodeSpace(glPoint));
}

void ScrollView::startDrag(Touch* touch) {
    // Must come before the position is read; otherwise the next automatic step would move the
    // container away from the recorded start.
    stopAutoScroll();
    _dragStartTouch = convertToNodeSpace(touch->getLocation());
    _dragStartPos = getInnerContainerPosition();
}

void ScrollView::dragTo(Touch* touch) {
    // The offset is measured from the start of the touch, not from the last move, so errors do not
    // add up. With a start at y = -200, a finger 50 higher gives -150. A finger that ran past an
    // end must come back the same distance before the content moves.
    Vec2 d = convertToNodeSpace(touch->getLocation()) - _dragStartTouch;
    if (_direction == Direction::VERTICAL) d.x = 0;
    else if (_direction == Direction::HORIZONTAL) d.y = 0;
    else if (_direction == Direction::NONE) d = Vec2::ZERO;
    setInnerContainerPosition(_dragStartPos + d);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time: a second touch is refused while the first drags, and the touch ID
    // keeps other fingers out of the later phases.
    if (_dragging || !_touchEnabled) return false;
    // A hidden ancestor hides this view too, though its own flag may still be set.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = touch->getLocation();
    if (!touchInsideView(p) || !isVisibleThroughScrollViews(this, p)) return false;
    _dragging = true;
    _dragTouch = touch->getID();
    startDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_dragging || touch->getID() != _dragTouch) return;
    dragTo(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!_dragging || touch->getID() != _dragTouch) return;
    _dragging = false;
    _dragTouch = -1;
}

void ScrollView::interceptTouch(EventTouch::EventCode code, Button* sender, Touch* touch) {
    switch (code) {
        case EventTouch::EventCode::BEGAN:
            if (!_touchEnabled) return;
            // Only remembers the button and the start point; the container stays put until the
            // touch has moved far enough.
            _childSender = sender;
            _childScrolling = false;
            startDrag(touch);
            break;
        case EventTouch::EventCode::MOVED: {
            // A newer button touch replaces the remembered sender, and moves from the earlier
            // button are then ignored.
            if (sender != _childSender) return;
            if (!_childScrolling) {
                Vec2 d = convertToNodeSpace(touch->getLocation()) - _dragStartTouch;
                // Only movement along the scroll axis counts, so a sideways slip on a vertical
                // view leaves the button its touch. Direction NONE yields 0 and never becomes a
                // scroll.
                float along = _direction == Direction::VERTICAL     ? std::fabs(d.y)
                              : _direction == Direction::HORIZONTAL ? std::fabs(d.x)
                              : _direction == Direction::BOTH       ? d.length()
                                                                    : 0.0f;
                // A move of 8 points is still the button's; at 12 the scroll begins, and dragTo
                // applies all 12 because the start point is unchanged.
                if (along <= kScrollThreshold) return;
                _childScrolling = true;
                sender->cancelTouch();
            }
            dragTo(touch);
            break;
        }
        case EventTouch::EventCode::ENDED:
        case EventTouch::EventCode::CANCELLED:
            // The end of another button's touch must not clear the current one.
            if (sender == _childSender) {
                _childSender = nullptr;
                _childScrolling = false;
            }
            break;
    }
}

// --- automatic scrolling ---

void ScrollView::scrollToTop(float time, bool attenuated) {
    // The cross axis keeps its present value, so scrolling to an end moves one axis only.
    startAutoScroll(Vec2(getInnerContainerPosition().x, minPosition().y), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, 0.0f), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0.0f, getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minPosition().x, getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::jumpToTop() { scrollToTop(0, false); }
void ScrollView::jumpToBottom() { scrollToBottom(0, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0, false); }
void ScrollView::jumpToRight() { scrollToRight(0, false); }

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    // Jumps take this path. It also keeps a zero time away from the division in stepAutoScroll.
    if (time <= 0) {
        setInnerContainerPosition(target);
        return;
    }
    _autoFrom = getInnerContainerPosition();
    // Clamped up front so that the easing runs towards a reachable point instead of stopping early
    // at the edge.
    _autoTo = clampPosition(target);
    _autoElapsed = 0;
    _autoTime = time;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    if (!_autoScrolling) return;
    _autoElapsed += dt;
    float t = std::min(1.0f, _autoElapsed / _autoTime);
    // Cubic ease-out: at half the time f is 0.875, so a scroll from -200 to 0 is already at -25.
    // Without attenuation it would be at -100.
    float f = _autoAttenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    if (t >= 1.0f) {
        // Sets the exact end, so neither a long last frame nor rounding can miss it.
        setInnerContainerPosition(_autoTo);
        stopAutoScroll();
        return;
    }
    setInnerContainerPosition(_autoFrom + (_autoTo - _autoFrom) * f);
}

void ScrollView::stopAutoScroll() {
    // Callers need not check first: with no scroll running this does nothing. The container stays
    // where the last step put it.
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

}  // namespace eng
