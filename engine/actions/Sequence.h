#pragma once
// Members one after another; the duration is their sum. The step that ends a
// member carries the rest of its time into the next one, so instants after a
// member run in that same step. The members are retained.
#include <cstdarg>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefVector.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    // create(a, b, c) or create(a, b, c, nullptr): the list ends at the first null.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(detail::memberList(first, rest...));
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const RefVector<FiniteTimeAction>& actions);
    static Sequence* createWithVariableList(FiniteTimeAction* first, va_list args);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // Null when a member has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void applyTime(double time, bool end) override;

    size_t getActionCount() const { return _actions.size(); }
    FiniteTimeAction* getActionAt(size_t i) const { return _actions.at(i); }

protected:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _offsets;             // start time of each member
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace eng
