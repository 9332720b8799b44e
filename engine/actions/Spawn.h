#pragma once
// Members together; the duration is the longest one's. Shorter members hold
// their end. The members are retained.
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefVector.h"

namespace eng {

class Spawn : public ActionInterval {
public:
    // create(a, b, c) or create(a, b, c, nullptr): the list ends at the first null.
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(detail::memberList(first, rest...));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const RefVector<FiniteTimeAction>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Null when a member has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void applyTime(double time, bool end) override;

    size_t getActionCount() const { return _actions.size(); }

protected:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<bool> _running;               // started and not yet ended
};

}  // namespace eng
