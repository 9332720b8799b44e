#pragma once
// Runs actions in start order, one step each per frame while their target is
// running and not paused. An action started during the pass is stepped later
// in the same pass. Each action is retained from start until it ends or is
// removed; one removed during the pass is not stepped again. Targets are not
// retained (a node's destructor stops its actions); each step holds a
// reference to the target.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target at once (startWithTarget) and retains it.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    // Started, unfinished, unstopped top-level actions, paused or not.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Frame step 3.
    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool removed = false;
    };
    // Marks the live entry of the action removed (it must have one).
    void markRemoved(Action* action);
    void compact(bool force);
    std::vector<Entry> _entries;
    // Live actions: where each one's entry is, and each target's in start order.
    std::unordered_map<const Action*, size_t> _slot;
    std::unordered_map<const Node*, std::vector<Action*>> _byTarget;
    size_t _removed = 0;
    int _iterating = 0;
};

}  // namespace eng
