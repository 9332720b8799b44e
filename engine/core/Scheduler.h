#pragma once
// Per-frame updates and interval timers of nodes.
//
// Rules (see engine/README.md): updates run by priority, then registration
// order; timers in order of first scheduling. Anything registered during frame
// N runs from frame N+1. A timer adds dt each frame its target is running and
// not paused, fires when accumulated + 1e-6 >= due (at most once a frame),
// passes the accumulated time and resets it to 0. Scheduling the same selector
// or key again keeps the one timer and only changes its interval. Targets are
// not retained (a node's destructor unschedules it); each callback holds a
// reference to its target while it runs. A callable, and what it captures,
// is kept until its timer ends or is unscheduled.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay);
    void schedule(const std::function<void(float)>& callback, Node* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector, Node* target);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(SEL_SCHEDULE selector, const Node* target) const;
    bool isScheduled(const std::string& key, const Node* target) const;
    // Update, timers and keyed callbacks of the target.
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    // Frame step 4: per-frame updates.
    void runUpdates(float dt);
    // Frame step 5: interval timers, one-shots and keyed callbacks.
    void runTimers(float dt);
    // The frame now being run; entries made during it wait for the next one.
    void setCurrentFrame(uint64_t frame) { _frame = frame; }
    uint64_t getCurrentFrame() const { return _frame; }

    size_t timerCount() const;

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        uint64_t seq;
        uint64_t frameAdded;
        bool removed = false;
    };
    struct Timer {
        Node* target;
        SEL_SCHEDULE selector = nullptr;
        std::string key;
        std::function<void(float)> callback;
        float interval = 0;
        float delay = 0;
        bool useDelay = false;
        unsigned repeat = kRepeatForever;
        unsigned timesExecuted = 0;
        double elapsed = 0;  // double: must track action timing exactly
        uint64_t frameAdded = 0;
        bool removed = false;
    };
    Timer* findTimer(const Node* target, SEL_SCHEDULE selector, const std::string* key) const;
    void addTimer(std::unique_ptr<Timer> timer);
    void removeTimer(Timer* timer);
    void removeUpdate(const Node* target);
    // force: whenever something was removed; else only once removed entries
    // are half the list, so unscheduling stays constant time on average.
    void compact(bool force = true);
    void mergePendingUpdates();

    struct UpdateKey {
        int priority;
        uint64_t seq;
    };
    // Live entries by target: its timers (in scheduling order) and its update.
    std::unordered_map<const Node*, std::vector<Timer*>> _timersByTarget;
    std::unordered_map<const Node*, UpdateKey> _updateOf;
    size_t _removedTimers = 0, _removedUpdates = 0;

    // Sorted by (priority, seq); new entries wait in _pendingUpdates until the
    // first pass of a later frame.
    std::vector<UpdateEntry> _updates;
    std::vector<UpdateEntry> _pendingUpdates;
    std::vector<std::unique_ptr<Timer>> _timers;
    uint64_t _frame = 0;
    uint64_t _seq = 0;
    int _iterating = 0;
};

}  // namespace eng
