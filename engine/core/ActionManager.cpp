#include "engine/core/ActionManager.h"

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

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        log("addAction: null action or target ignored");
        return;
    }
    for (auto& e : _entries) {
        if (!e.removed && e.action == action) {
            log("addAction: the action is already running; ignored");
            return;
        }
    }
    action->retain();
    _entries.push_back(Entry{action, target});
    ++_iterating;
    action->startWithTarget(target);
    --_iterating;
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].removed || _entries[i].action != action) continue;
        _entries[i].removed = true;
        ++_iterating;
        action->stop();
        --_iterating;
        action->release();
        break;
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed || e.target != target || e.action->getTag() != tag) continue;
        removeAction(e.action);
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ++_iterating;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed || e.target != target || e.action->getTag() != tag) continue;
        _entries[i].removed = true;
        e.action->stop();
        e.action->release();
    }
    --_iterating;
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    ++_iterating;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed || e.target != target) continue;
        _entries[i].removed = true;
        e.action->stop();
        e.action->release();
    }
    --_iterating;
    compact();
}

void ActionManager::removeAllActions() {
    ++_iterating;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed) continue;
        _entries[i].removed = true;
        e.action->stop();
        e.action->release();
    }
    --_iterating;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& e : _entries)
        if (!e.removed && e.target == target) ++n;
    return n;
}

void ActionManager::update(float dt) {
    ++_iterating;
    // Actions started during the pass are appended and stepped in this pass.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry e = _entries[i];
        if (e.removed || e.target->isPausedOrNotRunning()) continue;
        RefGuard keepTarget(e.target);
        RefGuard keepAction(e.action);
        e.action->step(dt);
        if (_entries[i].removed) continue;  // stopped during its own step
        if (e.action->isDone()) {
            _entries[i].removed = true;
            e.action->stop();
            e.action->release();
        }
    }
    --_iterating;
    compact();
}

void ActionManager::compact() {
    if (_iterating) return;
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (!_entries[i].removed) _entries[out++] = _entries[i];
    _entries.resize(out);
}

}  // namespace eng
