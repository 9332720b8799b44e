/*
 * Keeps a tree of reference-counted nodes and carries life cycle, transforms and drawing through
 * it. A child added to a running parent enters at once, otherwise when the parent enters;
 * detaching runs the exit callbacks and the optional cleanup before the parent link is cut.
 * Callbacks may change the tree, so the walks over children work on retained copies and check the
 * parent again. Removal leaves null holes in the child list, which are closed in batches, and
 * drawing uses a separate sorted cache. Actions, timers and listeners live in the director's
 * services, keyed by the node.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Component.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace eng {

// Hooks through which physics plugs in, so that this code needs no physics calls of its own. They
// are empty until set, and the callers here test them before the call.
std::function<void(Node*, PhysicsBody*)> Node::s_physicsBodyAttach;
std::function<void(Node*, PhysicsBody*)> Node::s_physicsBodyDetach;
std::function<void(Node*)> Node::s_physicsNodeEntered;
std::function<void(Node*)> Node::s_physicsNodeExited;

namespace {
// Arrival numbers are global so that a node re-added anywhere lands above
// everything that arrived before it.
uint64_t s_arrivalCounter = 0;

// Services of the live director without creating one (destructors may run
// while no director exists or while the old one is being torn down).
Director* liveDirector() { return Director::getInstanceIfExists(); }
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    if (Director* d = liveDirector()) {
        // The services know this node by its address, so their entries must go before the memory
        // does.
        if (ActionManager* am = d->getActionManager()) am->removeAllActionsFromTarget(this);
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
        if (EventDispatcher* ed = d->getEventDispatcher()) ed->removeEventListenersForTarget(this);
    }
    removeAllComponents();
    if (_physicsBody) {
        PhysicsBody* body = _physicsBody;
        // Cleared before the hook runs, so code called from it no longer finds the body on this
        // node. setPhysicsBody keeps the same order.
        _physicsBody = nullptr;
        if (s_physicsBodyDetach) s_physicsBodyDetach(this, body);
    }
    releaseChildren();
    safeRelease(_userObject);
}

void Node::releaseChildren() {
    // A child that someone else still retains outlives this node, and its parent pointer would
    // dangle. Children get no exit or cleanup calls on this path.
    for (Node* child : getChildrenRef()) child->_parent = nullptr;
    _children.clear();
    drawOrderChanged();
}

// --- properties ---

void Node::setPosition(const Vec2& position) {
    _position = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    transformChanged();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    transformChanged();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    transformChanged();
}

// The parent's flag decides, not the node's own. Products are cut, not rounded: 128 under a parent
// shown at 128 gives 16384 / 255 = 64. The recursion stops at the first ancestor whose parent does
// not cascade.
uint8_t Node::getDisplayedOpacity() const {
    if (_parent && _parent->_cascadeOpacity)
        return static_cast<uint8_t>(unsigned(_opacity) * unsigned(_parent->getDisplayedOpacity()) / 255u);
    return _opacity;
}

// Works like the opacity, channel by channel, but under the parent's separate colour flag.
Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return Color3B(static_cast<uint8_t>(unsigned(_color.r) * p.r / 255u),
                       static_cast<uint8_t>(unsigned(_color.g) * p.g / 255u),
                       static_cast<uint8_t>(unsigned(_color.b) * p.b / 255u));
    }
    return _color;
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // Retain before release: letting the old object go may destroy it, and with it the last other
    // reference to the new one.
    safeRetain(object);
    safeRelease(_userObject);
    _userObject = object;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    // A changed z counts as a new arrival, so the node lands above siblings already at that z. Of
    // A and B, both at 0, moving A to 1 and back to 0 leaves A drawn after B. Setting the same z
    // again returns early and keeps the place.
    _orderOfArrival = ++s_arrivalCounter;
    if (_parent) _parent->drawOrderChanged();
}

// --- children ---

namespace {
// The addChild overloads call this before they write a tag or name, so a refused child stays
// unchanged.
bool acceptChild(const Node* parent, const Node* child) {
    if (!child) {
        log("addChild: null child ignored");
        return false;
    }
    if (child == parent) {
        log("addChild: a node cannot be its own child");
        return false;
    }
    if (child->getParent()) {
        log("addChild: the node already has a parent; refused");
        return false;
    }
    return true;
}
}  // namespace

void Node::addChild(Node* child) {
    if (!acceptChild(this, child)) return;
    // Without a z argument the child keeps the z it already has.
    insertChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!acceptChild(this, child)) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!acceptChild(this, child)) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!acceptChild(this, child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    // The slot number is taken before the push and counts holes too, because it indexes the raw
    // list. detachChild uses it to find the child without a search.
    child->_indexInParent = _children.size();
    _children.pushBack(child);
    drawOrderChanged();
    child->_localZOrder = z;
    child->_orderOfArrival = ++s_arrivalCounter;
    child->setParent(this);
    child->transformChanged();
    // The links are complete by now, so the enter callbacks can use the parent and the transforms.
    // Under a parent that is not running the child waits for that parent's onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children, not deeper ones, and returns the first match in list order, whatever
// their z; tags need not be unique.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildrenRef())
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildrenRef())
        if (c->_name == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        log("removeChild: null child ignored");
        return;
    }
    // Checked here because detachChild would otherwise run exit callbacks and cleanup on a node
    // that belongs elsewhere.
    if (child->_parent != this) {
        log("removeChild: the node is not a child of this node; ignored");
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("removeChildByTag(%d): no such child", tag);
        return;
    }
    removeChild(child, cleanup);  // through the override: subclasses keep per-child state
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (!child) {
        log("removeChildByName(%s): no such child", name.c_str());
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The copy retains the children, so a handler that removes siblings cannot free one still to
    // be visited.
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children)
        if (child->_parent == this) detachChild(child, cleanup, false);
    // Exit handlers may have removed others meanwhile.
    closeChildHoles();
    // One pass for all: erasing one by one is quadratic in a big layer.
    auto& raw = _children.rawMutable();
    // detachChild was told not to erase, so detached children still sit in the list with another
    // parent or none. The partition moves them to the back and keeps the order of the rest,
    // including children that a handler added meanwhile.
    auto gone = std::stable_partition(raw.begin(), raw.end(), [this](Node* c) { return c->_parent == this; });
    std::vector<Node*> released(gone, raw.end());
    // Erasing from the raw vector drops pointers without releasing them; the references are handed
    // back below.
    raw.erase(gone, raw.end());
    for (size_t i = 0; i < raw.size(); ++i) raw[i]->_indexInParent = i;
    // Released after the list and its indices are consistent again, since a release may run a
    // destructor that reaches back into this node.
    for (Node* c : released) c->release();
    drawOrderChanged();
}

// Runs the callbacks while the parent link still stands, then unlinks. With erase false the child
// stays in the list, still holding its reference, and the caller must take it out.
void Node::detachChild(Node* child, bool cleanup, bool erase) {
    // Keeps the child alive through its own callbacks and the release of the list's reference
    // below.
    RefGuard keep(child);
    // A child that never entered, or has already left, gets no second exit.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // An exit handler may already have moved it.
    if (child->_parent != this) return;
    child->setParent(nullptr);
    child->transformChanged();
    if (erase) {
        auto& raw = _children.rawMutable();
        const size_t i = child->_indexInParent;
        if (i < raw.size() && raw[i] == child) {
            // Emptying the slot leaves the other children's indices valid, so a removal needs no
            // shifting.
            raw[i] = nullptr;
            // With 10 slots the fifth removal gives 5 * 2 = 10 and leaves the holes; the sixth
            // gives 12, and the list closes up to 4 entries.
            ++_childHoles;
            // Writing null into a raw slot releases nothing, so the list's reference is given up
            // by hand.
            child->release();
            // Mostly holes: closing them now keeps the list small and costs
            // no more, spread over the removals, than one step each.
            if (_childHoles * 2 > raw.size()) closeChildHoles();
        } else {
            // The stored index did not lead to the child, so it is searched for. Holes are closed
            // first and the rest renumbered afterwards.
            closeChildHoles();
            _children.eraseObject(child);
            for (size_t k = 0; k < raw.size(); ++k) raw[k]->_indexInParent = k;
        }
    }
    drawOrderChanged();
}

// Squeezes out the null slots, keeps the order and renumbers. Which children the node has does not
// change, so it can be const; their references were released when the holes were made.
void Node::closeChildHoles() const {
    if (_childHoles == 0) return;
    auto& raw = _children.rawMutable();
    raw.erase(std::remove(raw.begin(), raw.end(), nullptr), raw.end());
    for (size_t i = 0; i < raw.size(); ++i) raw[i]->_indexInParent = i;
    _childHoles = 0;
}

const std::vector<Node*>& Node::drawOrder() const {
    const RefVector<Node>& children = getChildrenRef();
    // The size check is a second guard beside the flag: a cache of another length cannot match the
    // list.
    if (_drawOrderValid && _drawOrder.size() == children.size()) return _drawOrder;
    _drawOrder.assign(children.begin(), children.end());
    // Lower z first, then earlier arrival. Arrival numbers of children are unique, so no two
    // compare equal and the unstable sort still gives one fixed order.
    std::sort(_drawOrder.begin(), _drawOrder.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _drawOrderValid = true;
    return _drawOrder;
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the children are entered: a child added by a handler during the loop is then
    // entered by insertChild, and the running check below keeps it from entering twice.
    _running = true;
    resume();
    if (_physicsBody && s_physicsNodeEntered) s_physicsNodeEntered(this);
    // A retained copy, because a child's onEnter may add or remove siblings. Those removed
    // meanwhile fail the parent check.
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onExit() {
    // The reverse of onEnter: children leave first, while this node still counts as running and is
    // not yet paused.
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children)
        if (child->_parent == this && child->_running) child->onExit();
    if (_physicsBody && s_physicsNodeExited) s_physicsNodeExited(this);
    _running = false;
    pause();
}

void Node::onEnterTransitionDidFinish() {
    // No check of the running flag here; whoever is still a child when its turn comes is told.
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

// Strips actions, timers and listeners from the whole subtree but leaves the nodes linked and
// their components attached. A node removed without cleanup keeps these, and can go on with them
// when it is added again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (EventDispatcher* ed = getEventDispatcher()) ed->removeEventListenersForTarget(this);
    RefVector<Node> children = getChildrenRef();
    for (Node* child : children) child->cleanup();
}

// Sets this node's flag alone; children are not paused with it. onEnter and onExit go through
// resume and pause, so a pause set before entering does not last.
void Node::pause() { _paused = true; }

void Node::resume() { _paused = false; }

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: null action ignored");
        return nullptr;
    }
    if (ActionManager* am = getActionManager()) am->addAction(action, this);
    // Handed back so that the caller can keep it for stopAction.
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = getActionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (!action) {
        log("stopAction: null action ignored");
        return;
    }
    if (ActionManager* am = getActionManager()) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* am = getActionManager()) am->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (ActionManager* am = getActionManager()) am->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* am = getActionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = getActionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduler ---

void Node::scheduleUpdateWithPriority(int priority) {
    if (Scheduler* s = getScheduler()) s->scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = getScheduler()) s->unscheduleUpdate(this);
}

// The base update does nothing but drive the components, so an override that leaves out this call
// stops them.
void Node::update(float dt) {
    if (_components.empty()) return;
    // A component may detach itself (or others) while updating.
    RefVector<Component> components;
    for (Component* c : _components) components.pushBack(c);
    // The copy keeps a component alive after it is detached, and the owner check skips one that an
    // earlier component detached in this same pass.
    for (Component* c : components)
        if (c->getOwner() == this && c->isEnabled()) c->update(dt);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    if (!selector) {
        log("schedule: null selector ignored");
        return;
    }
    if (Scheduler* s = getScheduler()) s->schedule(selector, this, interval, repeat, delay);
}

// Zero repeats means one call after the delay.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (Scheduler* s = getScheduler()) s->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    Scheduler* s = getScheduler();
    return s && s->isScheduled(selector, this);
}

// The key is the callback's identity: std::function objects cannot be compared, so unschedule and
// isScheduled find it by this string.
void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (Scheduler* s = getScheduler()) s->schedule(callback, this, interval, repeat, delay, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = getScheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = getScheduler();
    return s && s->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = getScheduler()) s->unscheduleAllForTarget(this);
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    // The cache is compared with the inputs by value, so a field changed without a setter is
    // noticed as well. A new property that affects the matrix must be added both to this check and
    // to the stored record.
    TransformCache& c = _localCache;
    if (c.valid && c.px == _position.x && c.py == _position.y && c.ax == _anchorPoint.x && c.ay == _anchorPoint.y &&
        c.w == _contentSize.width && c.h == _contentSize.height && c.sx == _scaleX && c.sy == _scaleY &&
        c.rot == _rotation && c.ignoreAnchor == _ignoreAnchorPointForPosition)
        return c.m;
    Vec2 aPx = getAnchorPointInPoints();
    // When the anchor is ignored, adding it here cancels the shift at the end, so an unscaled,
    // unrotated node has its lower-left corner exactly at the position.
    Vec2 t = _ignoreAnchorPointForPosition ? _position + aPx : _position;
    AffineTransform m = AffineTransform::translation(t.x, t.y);
    // Skipped for the common unrotated case, where it would change nothing.
    if (_rotation != 0.0f) m = m * AffineTransform::rotationCW(_rotation);
    m = m * AffineTransform::scale(_scaleX, _scaleY);
    // The rightmost factor acts first: shift the anchor to the origin, scale, rotate, then move.
    // For size 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0, 0) goes
    // to (-50, -25), then (-100, -50), then (100, 50). The values must stay in the order of the
    // record's fields.
    c = TransformCache{_position.x, _position.y, _anchorPoint.x, _anchorPoint.y, _contentSize.width,
                       _contentSize.height, _scaleX, _scaleY, _rotation, _ignoreAnchorPointForPosition, true,
                       m * AffineTransform::translation(-aPx.x, -aPx.y)};
    return c.m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, since its transform acts after those below it. The
    // product is not cached, so the cost grows with the depth of the node.
    for (const Node* p = _parent; p; p = p->_parent) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    AffineTransform w = getNodeToWorldTransform();
    // A zero scale on the node or an ancestor leaves no inverse. The far-off point then falls
    // outside any ordinary content rect, so a hit test simply misses.
    if (!w.invertible()) return Vec2(-1e9f, -1e9f);
    return w.inverse().apply(worldPoint);
}

// The point counts from the anchor: in a 100x50 node anchored at its centre, (0, 0) here means
// (50, 25) in node space.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    AffineTransform w = getNodeToWorldTransform();
    if (!w.invertible()) return Vec2(-1e9f, -1e9f);
    // Takes the anchor off again, which makes this the inverse of convertToWorldSpaceAR.
    return w.inverse().apply(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives the same far-off point as a transform without an inverse.
    if (!touch) return Vec2(-1e9f, -1e9f);
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    if (!touch) return Vec2(-1e9f, -1e9f);
    return convertToNodeSpaceAR(touch->getLocation());
}

// In the parent's coordinates and for this node's own content, children not counted. The node in
// the example above gives the rect (100, 50, 200, 100).
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hiding a node hides its whole subtree, because the walk stops here.
    if (!_visible) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    if (getChildrenCount() == 0) {
        draw(renderer, world);
        return;
    }
    // A draw may detach this node and drop its last reference while the loops still use its cache.
    RefGuard keep(this);
    // By index: a draw that changes the children re-sorts the cache in place.
    const std::vector<Node*>& order = drawOrder();
    size_t i = 0;
    // Children below zero are drawn behind the node itself, the rest in front: with z -1, 0 and 2
    // the order is -1, the node, 0, 2. The size is read again at each step because the list may
    // shrink.
    for (; i < order.size() && order[i]->_localZOrder < 0; ++i) order[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < order.size(); ++i) order[i]->visit(renderer, world);
}

// A plain node shows nothing and serves as a group; subclasses that have something to show
// override this.
void Node::draw(Renderer&, const AffineTransform&) {}

RenderCommand Node::makeCommand(CommandKind kind, Texture2D* texture, const BlendFunc& blend,
                                const AffineTransform& transform) const {
    RenderCommand cmd = Renderer::makeCommand(kind, texture, blend, transform);
    // Fills in what the renderer's static builder cannot know: the node the command came from and
    // its global z. makeQuad and addQuad do the same.
    cmd.node = this;
    cmd.globalZ = _globalZOrder;
    return cmd;
}

RenderCommand Node::makeQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                             const BlendFunc& blend) const {
    RenderCommand cmd = Renderer::makeQuad(texture, corners, uv, color, blend);
    cmd.node = this;
    cmd.globalZ = _globalZOrder;
    return cmd;
}

void Node::addQuad(Renderer& renderer, Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4],
                   const Color4B& color, const BlendFunc& blend, const AffineTransform& transform) const {
    // Unlike makeQuad, this lets the renderer create the command in place and completes it through
    // the returned reference, with no local copy to hand over.
    RenderCommand& cmd = renderer.addQuad(texture, corners, uv, color, blend);
    cmd.node = this;
    cmd.globalZ = _globalZOrder;
    cmd.transform = transform;
}

// --- components ---

bool Node::addComponent(Component* component) {
    if (!component) {
        log("addComponent: null component ignored");
        return false;
    }
    if (component->getOwner()) {
        log("addComponent: the component already has an owner; refused");
        return false;
    }
    // Names must be unique on a node, since lookup goes by name. Unnamed components skip the
    // check, so a node can hold several.
    if (!component->getName().empty() && getComponent(component->getName())) {
        log("addComponent: a component named %s is already attached; refused", component->getName().c_str());
        return false;
    }
    component->retain();
    _components.push_back(component);
    // The owner is set before onAdd, so the hook can already use the node.
    component->setOwner(this);
    component->onAdd();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](Component* c) { return c->getName() == name; });
    if (it == _components.end()) return false;
    Component* c = *it;
    // Out of the list before onRemove, so a lookup from the hook no longer finds it. The owner is
    // cleared after the hook, and the release comes last because it may destroy the component.
    _components.erase(it);
    c->onRemove();
    c->setOwner(nullptr);
    c->release();
    return true;
}

void Node::removeAllComponents() {
    std::vector<Component*> components;
    // The list is emptied first, so a hook that removes components cannot disturb the loop.
    components.swap(_components);
    for (Component* c : components) {
        c->onRemove();
        c->setOwner(nullptr);
        c->release();
    }
}

// --- physics ---

void Node::setPhysicsBody(PhysicsBody* body) {
    // Setting the same body again must not detach and attach it.
    if (body == _physicsBody) return;
    if (_physicsBody) {
        PhysicsBody* old = _physicsBody;
        _physicsBody = nullptr;
        if (s_physicsBodyDetach) s_physicsBodyDetach(this, old);
    }
    // Stored before the attach hook, so the hook sees the body on the node. A null body just
    // detaches the old one. No reference is taken here.
    _physicsBody = body;
    if (body && s_physicsBodyAttach) s_physicsBodyAttach(this, body);
}

// --- services ---

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

std::string Node::getTypeName() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    // The result is allocated with malloc and must be freed with std::free, which accepts null. If
    // demangling fails, the raw name is used.
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : raw;
    std::free(demangled);
    // Drops the prefix only at the very start: eng::Layer becomes Layer, while a class from
    // another namespace keeps its full name.
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

}  // namespace eng
