#pragma once
// Steps one action on a node of its own in frames of exactly 1/60 s, as the
// director's action pass does, without a director: the action is stopped in
// the step that finishes it.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace testing_support {

struct ActionStepper {
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::Node* node;
    eng::Action* action = nullptr;
    int steps = 0;  // since the last start

    ActionStepper() : node(eng::Node::create()) { node->retain(); }
    ~ActionStepper() {
        if (action) action->release();
        node->release();
        eng::AutoreleasePool::getInstance().drain();
    }
    ActionStepper(const ActionStepper&) = delete;
    ActionStepper& operator=(const ActionStepper&) = delete;

    // Starts `a` on the node; a second start drops the first action.
    void start(eng::Action* a) {
        a->retain();
        if (action) action->release();
        action = a;
        action->startWithTarget(node);
        steps = 0;
    }
    // Up to n frames; none once the action is done.
    void step(int n = 1) {
        for (int i = 0; i < n && !action->isDone(); ++i) {
            ++steps;
            action->step(kFrame);
            if (action->isDone()) action->stop();
        }
    }
    // Steps to the end (or `limit` steps); returns the steps taken since the start.
    int finish(int limit = 100000) {
        while (!action->isDone() && steps < limit) step();
        return steps;
    }
};

}  // namespace testing_support
