#pragma once
// Small recording helpers shared by the core tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace probes {

inline uint64_t frameNow() { return eng::Director::getInstance()->getTotalFrames(); }

// An interval action that writes "<name>:<t>@<frame>" on each step's update
// and "<name>:stop@<frame>" when it stops.
class StepProbe : public eng::ActionInterval {
public:
    static StepProbe* create(double duration, std::vector<std::string>* out, const std::string& name) {
        auto* p = new StepProbe();
        p->initWithDuration(duration);
        p->_out = out;
        p->_name = name;
        p->autorelease();
        return p;
    }
    void update(float t) override {
        if (_out) _out->push_back(_name + ":" + fmt(t) + "@" + std::to_string(frameNow()));
    }
    void stop() override {
        if (_out) _out->push_back(_name + ":stop@" + std::to_string(frameNow()));
        eng::ActionInterval::stop();
    }
    StepProbe* clone() const override { return create(_duration, _out, _name); }

private:
    static std::string fmt(float t) {
        if (t == 0) return "0";
        if (t == 1) return "1";
        return "t";
    }
    std::vector<std::string>* _out = nullptr;
    std::string _name;
};

// A node that records its life-cycle calls into a shared list.
class LifeNode : public eng::Node {
public:
    static LifeNode* make(const std::string& name, std::vector<std::string>* out) {
        auto* n = new LifeNode();
        n->autorelease();
        n->setName(name);
        n->_out = out;
        return n;
    }
    // Recorded before the base call for entering (which walks the children)
    // and after it for leaving, to show who starts first.
    void onEnter() override {
        if (_out) _out->push_back("enter:" + getName());
        eng::Node::onEnter();
    }
    void onExit() override {
        eng::Node::onExit();
        if (_out) _out->push_back("exit:" + getName());
    }
    void cleanup() override {
        eng::Node::cleanup();
        if (_out) _out->push_back("cleanup:" + getName());
    }
    ~LifeNode() override {
        if (destroyed) *destroyed = true;
    }
    bool* destroyed = nullptr;

private:
    std::vector<std::string>* _out = nullptr;
};

}  // namespace probes
