#pragma once
// Repeat runs its action n times (n up to 4294967295; the count and the
// duration are kept in 64-bit and double); RepeatForever never completes.
// Both carry the time left over at the end of a run into the next run, and
// retain their action.
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void applyTime(double time, bool end) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    uint64_t getTimes() const { return _times; }
    uint64_t getCompletedRuns() const { return _runs; }

protected:
    FiniteTimeAction* _inner = nullptr;
    uint64_t _times = 0;
    uint64_t _runs = 0;
    bool _innerRunning = false;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    bool init(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void applyTime(double time, bool end) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    FiniteTimeAction* _inner = nullptr;
    uint64_t _runs = 0;
    bool _innerRunning = false;
};

}  // namespace eng
