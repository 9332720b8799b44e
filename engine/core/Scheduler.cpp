/*
 * Calls the per-frame update of nodes in runUpdates and their timers in runTimers. New updates
 * wait in a pending list until runUpdates merges them by priority; timers go straight into the
 * owning list and are also indexed by target. Unscheduling only flags an entry and drops it from
 * its index, because a callback may do so in the middle of a pass. compact() later erases the
 * flagged entries, once no pass is on. Targets are retained only around their own call, so a node
 * must be unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;

bool sameKey(const std::string* a, const std::string& b) { return a && *a == b; }
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- per-frame updates ---

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) {
        log("scheduleUpdate: null target ignored");
        return;
    }
    // A second call changes nothing, not even the priority: to change that, unschedule first.
    if (isUpdateScheduled(target)) return;
    UpdateEntry e{target, priority, ++_seq, _frame};
    _pendingUpdates.push_back(e);
    _updateOf[target] = UpdateKey{priority, e.seq};
}

namespace {
bool updateBefore(int pa, uint64_t sa, int pb, uint64_t sb) { return pa != pb ? pa < pb : sa < sb; }
}  // namespace

// The sequence number tells a flagged entry from a newer one of the same target: scheduling,
// unscheduling and scheduling again may leave seq 5 flagged beside a live seq 6, and the map knows
// only 6.
void Scheduler::removeUpdate(const Node* target) {
    auto it = _updateOf.find(target);
    if (it == _updateOf.end()) return;
    const UpdateKey k = it->second;
    _updateOf.erase(it);
    // Both lists are sorted: _updates by (priority, seq), the waiting ones by seq.
    auto u = std::lower_bound(_updates.begin(), _updates.end(), k, [](const UpdateEntry& e, const UpdateKey& key) {
        return updateBefore(e.priority, e.seq, key.priority, key.seq);
    });
    if (u != _updates.end() && u->seq == k.seq) {
        u->removed = true;
        ++_removedUpdates;
        return;
    }
    auto p = std::lower_bound(_pendingUpdates.begin(), _pendingUpdates.end(), k.seq,
                              [](const UpdateEntry& e, uint64_t seq) { return e.seq < seq; });
    if (p != _pendingUpdates.end() && p->seq == k.seq) {
        p->removed = true;
        ++_removedUpdates;
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    removeUpdate(target);
    if (!_iterating) compact(false);
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return _updateOf.count(target) != 0; }

void Scheduler::mergePendingUpdates() {
    if (_pendingUpdates.empty()) return;
    std::vector<UpdateEntry> waiting;
    for (auto& e : _pendingUpdates) {
        // compact() does nothing while a pass is on, so a flagged entry can still turn up here;
        // dropping it must lower the count that compact() relies on.
        if (e.removed) {
            if (_removedUpdates) --_removedUpdates;
            continue;
        }
        if (e.frameAdded >= _frame) {
            waiting.push_back(e);
            continue;
        }
        // Equal priorities run in the order they were scheduled: (0, seq 4) goes in after (0, seq
        // 1) and before (1, seq 2).
        auto pos = std::upper_bound(_updates.begin(), _updates.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
        });
        _updates.insert(pos, e);
    }
    _pendingUpdates.swap(waiting);
}

void Scheduler::runUpdates(float dt) {
    compact();
    mergePendingUpdates();
    ++_iterating;
    // Entries are only appended to _pendingUpdates during the pass, so the
    // indices of _updates stay put.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry e = _updates[i];
        // The flag is read first, and at the entry's turn: a node unscheduled earlier in this pass
        // may already be gone, so its pointer must not be followed.
        if (e.removed || e.target->isPausedOrNotRunning()) continue;
        RefGuard keep(e.target);
        e.target->update(dt);
    }
    --_iterating;
    compact();
}

// --- timers ---

Scheduler::Timer* Scheduler::findTimer(const Node* target, SEL_SCHEDULE selector, const std::string* key) const {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) return nullptr;
    for (Timer* t : it->second)
        if (selector ? t->selector == selector : (!t->selector && sameKey(key, t->key))) return t;
    return nullptr;
}

// _timers owns the timer and the index only points at it; the pointer stays good when _timers
// grows, since the Timer itself does not move.
void Scheduler::addTimer(std::unique_ptr<Timer> timer) {
    _timersByTarget[timer->target].push_back(timer.get());
    _timers.push_back(std::move(timer));
}

void Scheduler::removeTimer(Timer* timer) {
    // A flagged timer is no longer in the index, so going on would look for a list that may not
    // exist.
    if (timer->removed) return;
    timer->removed = true;
    ++_removedTimers;
    auto it = _timersByTarget.find(timer->target);
    std::vector<Timer*>& list = it->second;
    list.erase(std::find(list.begin(), list.end(), timer));
    if (list.empty()) _timersByTarget.erase(it);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay) {
    if (!selector || !target) {
        log("schedule: null selector or target ignored");
        return;
    }
    if (Timer* t = findTimer(target, selector, nullptr)) {
        // One timer per selector: keep its progress, take the new interval.
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->selector = selector;
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    // A delay replaces the first interval instead of adding to it: interval 1 with delay 3 is due
    // after 3, then after 1 more each time.
    t->useDelay = delay > 0;
    t->frameAdded = _frame;
    addTimer(std::move(t));
}

void Scheduler::schedule(const std::function<void(float)>& callback, Node* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (!callback || !target || key.empty()) {
        log("schedule: a keyed callback needs a callable, a target and a key; ignored");
        return;
    }
    // For a key in use only the interval is taken; the callback, repeat and delay passed here are
    // dropped.
    if (Timer* t = findTimer(target, nullptr, &key)) {
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = callback;
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    t->frameAdded = _frame;
    addTimer(std::move(t));
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Node* target) {
    if (Timer* t = findTimer(target, selector, nullptr)) removeTimer(t);
    if (!_iterating) compact(false);
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Timer* t = findTimer(target, nullptr, &key)) removeTimer(t);
    if (!_iterating) compact(false);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Node* target) const {
    return selector && findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = _timersByTarget.find(target);
    if (it != _timersByTarget.end()) {
        // The index holds no flagged timers, so each one here adds exactly one to the count;
        // taking the whole list avoids a search per timer.
        std::vector<Timer*> doomed = std::move(it->second);
        _timersByTarget.erase(it);
        for (Timer* t : doomed) {
            t->removed = true;
            ++_removedTimers;
        }
    }
    removeUpdate(target);
    if (!_iterating) compact(false);
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->removed = true;
    for (auto& e : _updates) e.removed = true;
    for (auto& e : _pendingUpdates) e.removed = true;
    _timersByTarget.clear();
    _updateOf.clear();
    _removedTimers = _timers.size();
    _removedUpdates = _updates.size() + _pendingUpdates.size();
    if (!_iterating) compact();
}

void Scheduler::runTimers(float dt) {
    ++_iterating;
    // Timers added during the pass are appended and belong to a later frame.
    size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = _timers[i].get();
        if (t->removed || t->frameAdded >= _frame) continue;
        Node* target = t->target;
        if (target->isPausedOrNotRunning()) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) continue;

        float passed = static_cast<float>(t->elapsed);
        // Overshoot is not carried over, and a timer fires at most once per pass: with interval
        // 0.1 and steps of 0.04 it fires at 0.12, then counts from 0 again.
        t->elapsed = 0;
        t->useDelay = false;
        ++t->timesExecuted;
        RefGuard keep(target);
        if (t->selector) (static_cast<Ref*>(target)->*(t->selector))(passed);
        else t->callback(passed);  // timers are only freed by compact(), never mid-pass
        // repeat counts the firings after the first: 0 fires once (1 > 0), 2 fires three times.
        // The callback may have unscheduled its own timer, hence the flag check.
        if (!t->removed && t->repeat != kRepeatForever && t->timesExecuted > t->repeat) removeTimer(t);
    }
    --_iterating;
    compact();
}

size_t Scheduler::timerCount() const { return _timers.size() - _removedTimers; }

void Scheduler::compact(bool force) {
    if (_iterating) return;
    const size_t removed = _removedTimers + _removedUpdates;
    // Unforced, the sweep waits until at least half of the entries are flagged, so single removals
    // don't each cost a full scan: of 10 entries, 4 flagged stay (8 < 10), 5 are swept.
    if (removed == 0 || (!force && removed * 2 < _timers.size() + _updates.size() + _pendingUpdates.size())) return;
    _removedTimers = _removedUpdates = 0;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                   _updates.end());
    _pendingUpdates.erase(
        std::remove_if(_pendingUpdates.begin(), _pendingUpdates.end(), [](const UpdateEntry& e) { return e.removed; }),
        _pendingUpdates.end());
}

}  // namespace eng
