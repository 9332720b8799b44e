/*
 * Keeps running actions in one list in start order, with two indexes beside it: _slot from action
 * to list position, and _byTarget from target to its live actions. Removal flags the list entry
 * and drops the action from both indexes; compact() later squeezes out flagged entries. While
 * _iterating is above zero no entry changes position, so an index stays valid even when a start,
 * step or stop call comes back into the manager.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Stopping may run game code; keep the list consistent while it does.
    ++_iterating;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].removed) continue;
        _entries[i].removed = true;
        _entries[i].action->release();
    }
    _entries.clear();
}

// Callers keep the order markRemoved, stop, release. Once the action is out of _slot, a
// removeAction() for it from inside stop() returns early, so the manager's reference is given back
// once.
void ActionManager::markRemoved(Action* action) {
    auto it = _slot.find(action);
    Entry& e = _entries[it->second];
    _slot.erase(it);
    e.removed = true;
    ++_removed;
    auto t = _byTarget.find(e.target);
    std::vector<Action*>& list = t->second;
    list.erase(std::find(list.begin(), list.end(), action));
    if (list.empty()) _byTarget.erase(t);
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        log("addAction: null action or target ignored");
        return;
    }
    if (_slot.count(action)) {
        log("addAction: the action is already running; ignored");
        return;
    }
    action->retain();
    _slot[action] = _entries.size();
    _entries.push_back(Entry{action, target});
    _byTarget[target].push_back(action);
    // The list and both indexes are complete before the start call, so code run by it can already
    // find or remove the action.
    ++_iterating;
    action->startWithTarget(target);
    --_iterating;
    compact(false);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !_slot.count(action)) return;
    markRemoved(action);
    ++_iterating;
    action->stop();
    --_iterating;
    action->release();
    compact(false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto t = _byTarget.find(target);
    if (t == _byTarget.end()) return;
    for (Action* a : t->second) {
        if (a->getTag() != tag) continue;
        // This shrinks the list being looped over, which is why the return must follow.
        removeAction(a);
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ++_iterating;
    // Start order; one started by a stop() of this loop is seen too.
    for (size_t i = 0;;) {
        // Looked up again each turn, as stop() can change or drop this list. After a removal i
        // stays put, because the next action slides into its place.
        auto t = _byTarget.find(target);
        if (t == _byTarget.end() || i >= t->second.size()) break;
        Action* a = t->second[i];
        if (a->getTag() != tag) {
            ++i;
            continue;
        }
        markRemoved(a);
        a->stop();
        a->release();
    }
    --_iterating;
    compact(false);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || !_byTarget.count(target)) return;
    ++_iterating;
    for (;;) {
        auto t = _byTarget.find(target);
        if (t == _byTarget.end()) break;
        Action* a = t->second.front();
        markRemoved(a);
        a->stop();
        a->release();
    }
    --_iterating;
    compact(false);
}

void ActionManager::removeAllActions() {
    ++_iterating;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed) continue;
        markRemoved(e.action);
        e.action->stop();
        e.action->release();
    }
    --_iterating;
    compact(false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto t = _byTarget.find(target);
    if (t == _byTarget.end()) return nullptr;
    for (Action* a : t->second)
        if (a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto t = _byTarget.find(target);
    return t == _byTarget.end() ? 0 : t->second.size();
}

void ActionManager::update(float dt) {
    ++_iterating;
    // Actions started during the pass are appended and stepped in this pass.
    for (size_t i = 0; i < _entries.size(); ++i) {
        // A copy, because a step that starts an action can make _entries grow and move in memory.
        Entry e = _entries[i];
        if (e.removed || e.target->isPausedOrNotRunning()) continue;
        RefGuard keepTarget(e.target);
        RefGuard keepAction(e.action);
        e.action->step(dt);
        // The copy's flag may be stale, so the list is read again; i still fits because compaction
        // is held off.
        if (_entries[i].removed) continue;  // stopped during its own step
        if (e.action->isDone()) {
            markRemoved(e.action);
            e.action->stop();
            e.action->release();
        }
    }
    --_iterating;
    compact(true);
}

// Unforced, with 10 entries, 4 flagged ones stay (8 < 10) and a fifth brings the sweep. The forced
// call after a frame sweeps even one.
void ActionManager::compact(bool force) {
    // Outside the pass, only once removed entries are half the list, so
    // starting and stopping stay constant time on average.
    if (_iterating || _removed == 0 || (!force && _removed * 2 < _entries.size())) return;
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].removed) continue;
        _entries[out] = _entries[i];
        // Survivors shift down in order, so their recorded positions must follow.
        _slot[_entries[out].action] = out;
        ++out;
    }
    _entries.resize(out);
    _removed = 0;
}

}  // namespace eng
