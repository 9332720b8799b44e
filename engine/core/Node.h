#pragma once
// The scene-graph node: transform, children, life cycle, pause state, and the
// entry points to the scheduler, the action manager and the event dispatcher.
//
// A node holds a reference to each child, component, its user object and its
// physics body, never to its parent. The scheduler, the action manager and
// the dispatcher hold none to it: its destructor (and cleanup) removes its
// timers, actions and listeners.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/render/Renderer.h"

namespace eng {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class PhysicsBody;
class Scene;
class Scheduler;
class Touch;

using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<::eng::SEL_SCHEDULE>(&_SELECTOR)

constexpr unsigned kRepeatForever = UINT_MAX - 1;

// The usual create() of a node class with a default constructor and init().
#ifndef CREATE_FUNC
#define CREATE_FUNC(T)                          \
    static T* create() {                        \
        T* obj = new T();                       \
        if (obj->init()) {                      \
            obj->autorelease();                 \
            return obj;                         \
        }                                       \
        delete obj;                             \
        return nullptr;                         \
    }
#endif

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- properties ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // true: the position is the lower-left corner and the anchor only centres
    // scale and rotation (scenes, layers, menus). false (default): the anchor
    // point sits on the position.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise positive, never normalised.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    // Own opacity times the parent's displayed opacity when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }

    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Not owned.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // A different value gives the node a new arrival number among its siblings.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // --- children (retained while attached) ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // A retaining snapshot in insertion order: removing while iterating is safe.
    RefVector<Node> getChildren() const { return getChildrenRef(); }
    const RefVector<Node>& getChildrenRef() const {
        closeChildHoles();
        return _children;
    }
    size_t getChildrenCount() const { return _children.size() - _childHoles; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    // The scene at the root of this node's tree (itself when it is the root
    // scene), or null when the root is not a scene.
    Scene* getScene() const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Children in drawing order: local z, then arrival (stable).
    std::vector<Node*> getChildrenInDrawOrder() const { return drawOrder(); }

    // --- life cycle ---
    // Called when the node joins the running scene (parent first). The base
    // resumes the node; overrides must call it.
    virtual void onEnter();
    // Right after onEnter / right before onExit, over the whole subtree.
    virtual void onEnterTransitionDidFinish();
    // Called when the node leaves the running scene (children first). The base
    // pauses the node; overrides must call it.
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- pause (this node only) ---
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }
    // Not running counts as paused.
    bool isPausedOrNotRunning() const { return _paused || !_running; }

    // --- actions ---
    // The action manager retains an action until it ends or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduler ---
    // A callback, and what it captures, is kept until its timer ends or is
    // unscheduled.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }
    void schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;

    void schedule(const std::function<void(float)>& callback, const std::string& key) {
        schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
    }
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
        schedule(callback, interval, kRepeatForever, 0.0f, key);
    }
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Update, timers and keyed callbacks; not actions.
    void unscheduleAllCallbacks();

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // (-1e9, -1e9) when the world transform cannot be inverted.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Axis-aligned box, in the parent's space, of the content rect.
    virtual Rect getBoundingBox() const;

    // --- drawing ---
    // Visits invisible-aware: children with z < 0, the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Queues this node's own drawing, in world (design) space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // --- components (retained while attached) ---
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    void removeAllComponents();

    // --- physics (the body is retained while attached) ---
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // --- engine services ---
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // For the `tree` dump: extra fields such as file="…" or text="…".
    virtual std::string getDescriptionExtra() const { return ""; }
    // Class name of the node, demangled.
    std::string getTypeName() const;

    // Physics hooks, set by the physics module so the core does not link
    // against it. attach/detach: a body is given to / taken from a node (also
    // from ~Node). entered/exited: a node with a body joins / leaves the stage.
    static std::function<void(Node*, PhysicsBody*)> s_physicsBodyAttach;
    static std::function<void(Node*, PhysicsBody*)> s_physicsBodyDetach;
    static std::function<void(Node*)> s_physicsNodeEntered;
    static std::function<void(Node*)> s_physicsNodeExited;

    // Whether a change of scale, rotation or position has happened since the
    // physics world last looked (node -> body sync).
    uint64_t getTransformVersion() const { return _transformVersion; }

protected:
    // For draw(): Renderer::makeCommand / makeQuad of this node, its global z
    // filled in (the renderer sorts by it).
    RenderCommand makeCommand(CommandKind kind, Texture2D* texture, const BlendFunc& blend,
                              const AffineTransform& transform = AffineTransform::IDENTITY) const;
    RenderCommand makeQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                           const BlendFunc& blend) const;
    // makeQuad straight into the renderer, reusing its spare vertex storage.
    void addQuad(Renderer& renderer, Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4],
                 const Color4B& color, const BlendFunc& blend, const AffineTransform& transform) const;

    void setParent(Node* parent) { _parent = parent; }
    // erase false: the caller takes it out of the children.
    void detachChild(Node* child, bool cleanup, bool erase = true);
    void insertChild(Node* child, int z);
    void transformChanged() { ++_transformVersion; }
    // The children sorted for drawing, kept until a child comes or goes or
    // changes its local z.
    const std::vector<Node*>& drawOrder() const;
    void drawOrderChanged() { _drawOrderValid = false; }
    void closeChildHoles() const;
    // Orphans and releases every child without life-cycle calls (destructors).
    void releaseChildren();

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = true;
    bool _cascadeColor = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    uint64_t _orderOfArrival = 0;

    Node* _parent = nullptr;
    // Children in arrival order. Removing one leaves a hole (null) at its
    // index, closed before the list is next read, so a removal costs no
    // scan; every reader goes through getChildrenRef.
    mutable RefVector<Node> _children;
    mutable size_t _childHoles = 0;
    size_t _indexInParent = 0;  // where the node sits in its parent's list
    bool _running = false;
    bool _paused = false;
    std::vector<Component*> _components;
    PhysicsBody* _physicsBody = nullptr;
    uint64_t _transformVersion = 0;

private:
    // The last local transform and what it was made from: the fields are
    // open to subclasses, so the inputs themselves tell when it is stale.
    struct TransformCache {
        float px, py, ax, ay, w, h, sx, sy, rot;
        bool ignoreAnchor;
        bool valid = false;
        AffineTransform m;
    };
    mutable TransformCache _localCache;
    mutable std::vector<Node*> _drawOrder;
    mutable bool _drawOrderValid = false;

    friend class Director;
    friend class Scene;
};

}  // namespace eng
