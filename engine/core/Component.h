#pragma once
// A named piece of behaviour attached to one node. The owner's base
// Node::update runs its components' update(dt) in attach order, so the owner
// must schedule its update (and overrides of update must call the base).
// The owner retains its components; a component does not retain its owner.
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Component : public Ref {
public:
    Component() = default;
    ~Component() override = default;
    static Component* create();
    virtual bool init() { return true; }

    virtual void update(float dt) { (void)dt; }
    // Right after the owner takes it / right before the owner lets it go.
    virtual void onAdd() {}
    virtual void onRemove() {}

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    // Set by Node::addComponent / removeComponent.
    void setOwner(Node* owner) { _owner = owner; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

protected:
    std::string _name;
    Node* _owner = nullptr;
    bool _enabled = true;
};

}  // namespace eng
