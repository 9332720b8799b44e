/*
 * Delivers touches, keys and named custom events to registered listeners. Host input enters at
 * handleHostInput, which keeps one Touch per finger and passes keys on as events; the dispatch
 * methods then ask getSortedListeners for the order and call each listener that is still eligible.
 * A one-by-one listener that accepts a touch's began claims its id, and the claim decides who
 * hears the later phases. Callbacks may add or remove listeners during a dispatch, so each
 * dispatch works on a retained copy of the list and checks eligibility again before every call.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/RefVector.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace eng {

struct EventDispatcher::Impl {
    // Retained; in no particular order (every sort breaks ties by
    // registration), so one is taken out by moving the last into its place.
    std::vector<EventListener*> listeners;
    // Lets removeEventListener find a listener without a search; it has to be updated whenever an
    // entry in listeners moves.
    std::unordered_map<const EventListener*, size_t> slot;              // index in listeners
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;  // scene-graph ones, registration order
    uint64_t nextOrder = 1;
    std::map<int, Touch*> touches;          // retained, by host id
    // Also holds ids that were down when setEnabled(false) ran. An id leaves the set when its
    // touch ends or when it begins again with input on.
    std::set<int> deadTouches;              // began while input was off
};

namespace {

bool hasClaim(const std::vector<int>& claims, int id) {
    return std::find(claims.begin(), claims.end(), id) != claims.end();
}

void dropClaim(std::vector<int>& claims, int id) {
    claims.erase(std::remove(claims.begin(), claims.end(), id), claims.end());
}

// Where a listener's node is drawn in the running scene (children with z < 0,
// the node, the other children; then a stable order by global z), found from
// its own ancestors instead of a walk over the whole tree.
struct DrawPosition {
    std::vector<const Node*> chain;  // the scene first, the node last; empty: not in the running scene
    float globalZ = 0;
};

// Climbs from the node to the root and then reverses, giving for example [scene, layer, button].
// If the root is not the running scene the chain is emptied, which marks the node as off stage.
DrawPosition drawPositionOf(const Node* node, const Scene* scene) {
    DrawPosition p;
    if (!node || !scene) return p;
    for (const Node* n = node; n; n = n->getParent()) p.chain.push_back(n);
    if (p.chain.back() != scene) {
        p.chain.clear();
        return p;
    }
    std::reverse(p.chain.begin(), p.chain.end());
    // Only the node's own global z counts; that of its ancestors is not consulted.
    p.globalZ = node->getGlobalZOrder();
    return p;
}

// Arrival order separates siblings with equal local z, so the earlier arrival is drawn first.
bool siblingBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Whether a is drawn before b; both in the running scene.
bool drawnBefore(const DrawPosition& a, const DrawPosition& b) {
    // Global z outranks the tree: a node with 1 is drawn after one with 0 wherever they sit.
    if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
    const size_t n = std::min(a.chain.size(), b.chain.size());
    // Skips the shared ancestors; i stops at the first place where the paths part.
    size_t i = 0;
    while (i < n && a.chain[i] == b.chain[i]) ++i;
    if (i == a.chain.size() && i == b.chain.size()) return false;            // the same node
    // The child on the path decides for its whole subtree. Below a, a branch with local z -1 is
    // drawn before a, and one with 0 or more after it.
    if (i == a.chain.size()) return b.chain[i]->getLocalZOrder() >= 0;      // a is b's ancestor
    if (i == b.chain.size()) return a.chain[i]->getLocalZOrder() < 0;       // b is a's ancestor
    return siblingBefore(a.chain[i], b.chain[i]);
}

}  // namespace

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& [id, t] : _impl->touches) t->release();
    delete _impl;
}

// --- registration ---

void EventDispatcher::addListener(EventListener* listener) {
    // The dispatcher's reference lasts until removeEventListener gives it back. Callers must have
    // set _sceneGraph and _node already, since the byNode entry is filed from them.
    listener->retain();
    listener->_registered = true;
    listener->_order = _impl->nextOrder++;
    listener->_claimedTouches.clear();
    _impl->slot[listener] = _impl->listeners.size();
    _impl->listeners.push_back(listener);
    if (listener->_sceneGraph) _impl->byNode[listener->_node].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already added");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without callbacks ignored");
        return;
    }
    listener->_sceneGraph = true;
    // No reference is taken on the node, so its listeners have to be removed before it is
    // destroyed.
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        log("EventDispatcher: null listener ignored");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already added");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without callbacks ignored");
        return;
    }
    if (priority == 0) log("EventDispatcher: fixed priority 0 is taken as after the scene graph");
    listener->_sceneGraph = false;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             const std::function<void(EventCustom*)>& callback) {
    auto* l = EventListenerCustom::create(name, callback);
    // Priority 1 puts it after the scene-graph listeners. The dispatcher keeps its own reference,
    // so the returned pointer can be used to remove the listener later.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto& v = _impl->listeners;
    auto it = _impl->slot.find(listener);
    if (it == _impl->slot.end()) return;
    const size_t at = it->second;
    _impl->slot.erase(it);
    // Removing B from [A, B, C, D] moves D to index 1 and leaves [A, D, C]. When the listener is
    // already last nothing moves; without this test its erased slot entry would be written back.
    if (at + 1 != v.size()) {
        v[at] = v.back();
        _impl->slot[v[at]] = at;
    }
    v.pop_back();
    // Done while _node is still set, because it is the key into byNode.
    if (listener->_sceneGraph) {
        auto n = _impl->byNode.find(listener->_node);
        if (n != _impl->byNode.end()) {
            auto& list = n->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) _impl->byNode.erase(n);
        }
    }
    listener->_registered = false;
    listener->_node = nullptr;
    listener->_claimedTouches.clear();
    // A dispatch in progress holds its own reference.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto n = _impl->byNode.find(target);
    if (n != _impl->byNode.end()) {
        // A copy, because each removal shrinks the list and the last one erases the map entry.
        std::vector<EventListener*> doomed = n->second;
        for (EventListener* l : doomed) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : target->getChildrenRef()) removeEventListenersForTarget(child, true);
}

// The list comes by value, since removeAllEventListeners passes the very vector that the removals
// change. Sorting restores registration order, which moving entries on removal has lost.
void EventDispatcher::removeInOrder(std::vector<EventListener*> doomed) {
    std::sort(doomed.begin(), doomed.end(), [](const EventListener* a, const EventListener* b) { return a->_order < b->_order; });
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<EventListener*> doomed;
    for (EventListener* l : _impl->listeners)
        if (l->getType() == type) doomed.push_back(l);
    removeInOrder(doomed);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    std::vector<EventListener*> doomed;
    for (EventListener* l : _impl->listeners)
        if (l->getType() == EventListener::Type::CUSTOM && static_cast<EventListenerCustom*>(l)->getEventName() == name)
            doomed.push_back(l);
    removeInOrder(doomed);
}

void EventDispatcher::removeAllEventListeners() {
    removeInOrder(_impl->listeners);
}

bool EventDispatcher::hasListenersFor(const Node* target) const { return _impl->byNode.count(target) != 0; }

// --- ordering ---

bool EventDispatcher::isEligible(const EventListener* l) const {
    // A listener removed during a dispatch is still in that dispatch's copy, and _registered turns
    // it away. Fixed-priority listeners have no node to be paused with.
    if (!l->_registered || !l->_enabled) return false;
    if (!l->_sceneGraph) return true;
    return l->_node && !l->_node->isPausedOrNotRunning();
}

std::vector<EventListener*> EventDispatcher::getSortedListeners(EventListener::Type type) const {
    // Fixed priorities below 0 hear first, then the scene graph, then 0 and above; -5, -1, graph,
    // 0, 3 is such an order. Ineligible listeners are left out.
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : _impl->listeners) {
        if (l->getType() != type || !isEligible(l)) continue;
        if (l->_sceneGraph) graph.push_back(l);
        else if (l->_fixedPriority < 0) before.push_back(l);
        else after.push_back(l);
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(before.begin(), before.end(), byFixed);
    std::sort(after.begin(), after.end(), byFixed);
    if (!graph.empty()) {
        const Scene* scene = Director::getInstance()->getRunningScene();
        std::unordered_map<const Node*, DrawPosition> positions;
        // Each node's position is worked out once, however many listeners it has.
        for (const EventListener* l : graph)
            if (!positions.count(l->_node)) positions.emplace(l->_node, drawPositionOf(l->_node, scene));
        // Drawn later hears first; a running node outside the running scene
        // (a pushed-over scene is not running, so this is rare) goes last.
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            const DrawPosition& pa = positions.at(a->_node);
            const DrawPosition& pb = positions.at(b->_node);
            const bool ina = !pa.chain.empty(), inb = !pb.chain.empty();
            if (ina != inb) return ina;
            // Two listeners on one node, or two outside the scene, fall through to registration
            // order.
            if (ina && a->_node != b->_node) {
                if (drawnBefore(pb, pa)) return true;
                if (drawnBefore(pa, pb)) return false;
            }
            return a->_order < b->_order;
        });
    }
    std::vector<EventListener*> out;
    out.reserve(before.size() + graph.size() + after.size());
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// --- switches ---

void EventDispatcher::clearAllClaims() {
    for (EventListener* l : _impl->listeners) l->_claimedTouches.clear();
}

void EventDispatcher::setEnabled(bool enabled) {
    // If finger 3 is down when input goes off and on again, its moves stay undelivered until it
    // lifts; its next began is delivered as usual.
    if (!enabled) {
        clearAllClaims();
        // Touches down now are finished for everyone, even after input returns.
        for (auto& [id, t] : _impl->touches) _impl->deadTouches.insert(id);
    }
    _enabled = enabled;
}

size_t EventDispatcher::getActiveTouchCount() const { return _impl->touches.size(); }

// --- dispatch ---

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    switch (event->getType()) {
        case Event::Type::TOUCH: dispatchTouchEvent(static_cast<EventTouch*>(event)); break;
        case Event::Type::KEYBOARD: dispatchKeyboardEvent(static_cast<EventKeyboard*>(event)); break;
        case Event::Type::CUSTOM: dispatchCustom(static_cast<EventCustom*>(event)); break;
        default: break;  // contacts are delivered by the physics world itself
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack, so a listener must not keep the pointer after its callback.
    EventCustom event(name);
    event.setUserData(userData);
    dispatchCustom(&event);
}

// Custom events ignore _enabled, so they still go out while input is switched off.
void EventDispatcher::dispatchCustom(EventCustom* event) {
    // The copy retains its listeners, so one that an earlier callback removes stays valid here and
    // merely fails isEligible; one added meanwhile waits for the next event.
    RefVector<EventListener> listeners;
    for (EventListener* l : getSortedListeners(EventListener::Type::CUSTOM))
        if (static_cast<EventListenerCustom*>(l)->getEventName() == event->getEventName()) listeners.pushBack(l);
    for (EventListener* l : listeners) {
        if (event->isStopped()) break;
        if (!isEligible(l)) continue;
        RefGuard keepListener(l);
        // The callback may remove the listener, which clears its _node, or drop the node; the
        // guard keeps the node alive until the call returns.
        RefGuard keepNode(l->_node);
        event->setCurrentTarget(l->_node);
        static_cast<EventListenerCustom*>(l)->invoke(event);
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    if (!_enabled) return;
    RefVector<EventListener> listeners;
    for (EventListener* l : getSortedListeners(EventListener::Type::KEYBOARD)) listeners.pushBack(l);
    // Keys are not claimed: a release goes to every eligible listener, even one that never heard
    // the press, until one stops the event.
    for (EventListener* l : listeners) {
        if (event->isStopped()) break;
        if (!isEligible(l)) continue;
        auto* kl = static_cast<EventListenerKeyboard*>(l);
        RefGuard keepListener(l);
        RefGuard keepNode(l->_node);
        event->setCurrentTarget(l->_node);
        if (event->isPressed()) {
            if (kl->onKeyPressed) kl->onKeyPressed(event->getKeyCode(), event);
        } else if (kl->onKeyReleased) {
            kl->onKeyReleased(event->getKeyCode(), event);
        }
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!_enabled || event->getTouches().empty()) return;
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    const bool finishing = code == Code::ENDED || code == Code::CANCELLED;

    // Held for the whole dispatch, as a callback may end the touch through a nested dispatch.
    RefVector<Touch> keepTouches;
    for (Touch* t : event->getTouches()) keepTouches.pushBack(t);
    if (code != Code::BEGAN) {
        // Paused, disabled or off stage since claiming: out of these touches for good.
        for (EventListener* l : _impl->listeners) {
            if (l->_claimedTouches.empty() || isEligible(l)) continue;
            for (Touch* t : keepTouches) dropClaim(l->_claimedTouches, t->getID());
        }
    }
    // Both orders are fixed before the first callback, so z changes made by callbacks count from
    // the next event.
    RefVector<EventListener> oneByOne, allAtOnce;
    for (EventListener* l : getSortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) oneByOne.pushBack(l);
    for (EventListener* l : getSortedListeners(EventListener::Type::TOUCH_ALL_AT_ONCE)) allAtOnce.pushBack(l);

    std::vector<Touch*> unswallowed;
    // Each touch walks the one-by-one listeners on its own, in sorted order, until one swallows
    // it.
    for (Touch* touch : keepTouches) {
        const int id = touch->getID();
        bool swallowed = false;
        for (EventListener* l : oneByOne) {
            if (event->isStopped()) break;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
            if (!isEligible(l)) {
                // Became ineligible inside an earlier callback of this dispatch.
                dropClaim(l->_claimedTouches, id);
                continue;
            }
            // Later phases reach only the listeners that claimed this id at its began.
            if (code != Code::BEGAN && !hasClaim(l->_claimedTouches, id)) continue;
            RefGuard keepListener(l);
            RefGuard keepNode(l->_node);
            event->setCurrentTarget(l->_node);
            switch (code) {
                case Code::BEGAN: {
                    // Without an onTouchBegan a listener cannot claim, so its moved, ended and
                    // cancelled callbacks stay silent.
                    bool claimed = tl->onTouchBegan && tl->onTouchBegan(touch, event);
                    // A listener removed inside its own began keeps no claim, but
                    // the touch it took still does not reach what lies below.
                    if (claimed) {
                        if (l->_registered && !hasClaim(l->_claimedTouches, id)) l->_claimedTouches.push_back(id);
                        if (tl->isSwallowTouches()) swallowed = true;
                    }
                    break;
                }
                case Code::MOVED:
                    if (tl->onTouchMoved) tl->onTouchMoved(touch, event);
                    // A claimer that swallows also hides moves from the listeners after it and
                    // from the all-at-once group.
                    if (tl->isSwallowTouches()) swallowed = true;
                    break;
                case Code::ENDED:
                    // The claim goes before the callback, so a nested end of the same id does not
                    // reach this listener twice.
                    dropClaim(l->_claimedTouches, id);
                    if (tl->onTouchEnded) tl->onTouchEnded(touch, event);
                    if (tl->isSwallowTouches()) swallowed = true;
                    break;
                case Code::CANCELLED:
                    dropClaim(l->_claimedTouches, id);
                    if (tl->onTouchCancelled) tl->onTouchCancelled(touch, event);
                    if (tl->isSwallowTouches()) swallowed = true;
                    break;
            }
            if (swallowed) break;
        }
        if (finishing) {
            // Claimers behind a swallower never hear of the end; the id is free again.
            for (EventListener* l : oneByOne) dropClaim(l->_claimedTouches, id);
        }
        // With touches 1 and 2, if 1 is swallowed the all-at-once listeners below receive just
        // [2].
        if (!swallowed) unswallowed.push_back(touch);
    }

    if (unswallowed.empty()) return;
    // These listeners make no claims: they get all the unswallowed touches in one call, whatever
    // they heard before.
    for (EventListener* l : allAtOnce) {
        if (event->isStopped()) break;
        if (!isEligible(l)) continue;
        auto* al = static_cast<EventListenerTouchAllAtOnce*>(l);
        RefGuard keepListener(l);
        RefGuard keepNode(l->_node);
        event->setCurrentTarget(l->_node);
        switch (code) {
            case Code::BEGAN: if (al->onTouchesBegan) al->onTouchesBegan(unswallowed, event); break;
            case Code::MOVED: if (al->onTouchesMoved) al->onTouchesMoved(unswallowed, event); break;
            case Code::ENDED: if (al->onTouchesEnded) al->onTouchesEnded(unswallowed, event); break;
            case Code::CANCELLED: if (al->onTouchesCancelled) al->onTouchesCancelled(unswallowed, event); break;
        }
    }
}

// --- host input ---

void EventDispatcher::handleHostInput(const HostInput& input, const Vec2& viewPoint) {
    using Kind = HostInput::Kind;
    if (input.kind == Kind::KeyPressed || input.kind == Kind::KeyReleased) {
        auto code = static_cast<EventKeyboard::KeyCode>(input.keyCode);
        // The desktop's Escape and Backspace stand in for the device's back key.
        if (code == EventKeyboard::KeyCode::KEY_ESCAPE || code == EventKeyboard::KeyCode::KEY_BACKSPACE)
            code = EventKeyboard::KeyCode::KEY_BACK;
        dispatchKey(code, input.kind == Kind::KeyPressed);
        return;
    }

    const int id = input.id;
    auto& touches = _impl->touches;
    auto& dead = _impl->deadTouches;
    EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
    switch (input.kind) {
        case Kind::TouchBegan: code = EventTouch::EventCode::BEGAN; break;
        case Kind::TouchMoved: code = EventTouch::EventCode::MOVED; break;
        case Kind::TouchEnded: code = EventTouch::EventCode::ENDED; break;
        default: code = EventTouch::EventCode::CANCELLED; break;
    }

    Touch* touch = nullptr;
    if (code == EventTouch::EventCode::BEGAN) {
        auto it = touches.find(id);
        if (it != touches.end()) {
            // The host lost this finger's end; the new one starts afresh.
            it->second->release();
            touches.erase(it);
        }
        // The reference from new belongs to the touches map and is given back at the touch's end.
        touch = new Touch();
        touch->setTouchInfo(id, viewPoint.x, viewPoint.y);
        touches[id] = touch;
        // A touch that begins while input is off is dead until its end, even if input comes back
        // meanwhile.
        if (_enabled) dead.erase(id);
        else dead.insert(id);
    } else {
        auto it = touches.find(id);
        if (it == touches.end()) return;  // never saw it begin
        touch = it->second;
        // The same Touch is updated in place through all phases, also while its events are
        // withheld.
        touch->setTouchInfo(id, viewPoint.x, viewPoint.y);
    }

    // A callback can end or restart this id through dispatchTouchAt, which releases the map's
    // reference.
    RefGuard keepTouch(touch);
    if (_enabled && !dead.count(id)) {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        dispatchTouchEvent(&event);
    }
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        auto it = touches.find(id);
        // Checks identity as well as id: if a callback has already begun a new touch under this
        // id, that one must stay in the map.
        if (it != touches.end() && it->second == touch) {
            touches.erase(it);
            touch->release();
        }
        dead.erase(id);
    }
}

// Runs at once rather than at the next frame, and goes through handleHostInput so that the touch
// map and dead ids stay in step.
void EventDispatcher::dispatchTouchAt(EventTouch::EventCode code, int id, const Vec2& glPoint) {
    HostInput in;
    switch (code) {
        case EventTouch::EventCode::BEGAN: in.kind = HostInput::Kind::TouchBegan; break;
        case EventTouch::EventCode::MOVED: in.kind = HostInput::Kind::TouchMoved; break;
        case EventTouch::EventCode::ENDED: in.kind = HostInput::Kind::TouchEnded; break;
        case EventTouch::EventCode::CANCELLED: in.kind = HostInput::Kind::TouchCancelled; break;
    }
    in.id = id;
    Vec2 view = touchGLToView(glPoint);
    in.x = view.x;
    in.y = view.y;
    handleHostInput(in, view);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    // Keys that arrive while input is off are dropped, not saved.
    if (!_enabled) return;
    EventKeyboard event(code, pressed);
    dispatchKeyboardEvent(&event);
}

}  // namespace eng
