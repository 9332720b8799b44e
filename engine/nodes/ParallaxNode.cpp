/*
 * Keeps a ratio and an offset for each child added with them, and repositions those children when
 * this node moves and again before each visit. Children added through the plain overloads have no
 * entry and keep their own positions.
 */
#include "engine/nodes/ParallaxNode.h"

#include "engine/base/Log.h"

namespace eng {

ParallaxNode* ParallaxNode::create() { return createAutoreleased<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        log("ParallaxNode::addChild: null child ignored");
        return;
    }
    if (child->getParent()) {
        // Returns before touching _entries, so a child that is already here keeps its ratio and
        // offset.
        Node::addChild(child, z);  // refused with its log line
        return;
    }
    _entries[child] = Entry{ratio, offset};
    Node::addChild(child, z);
    if (child->getParent() != this) {
        _entries.erase(child);
        return;
    }
    child->setPosition(offset + Vec2(_position.x * ratio.x, _position.y * ratio.y) - _position);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // Keys are raw pointers, so the entry goes before the base class can free the child; a later
    // node at the same address must not inherit it.
    _entries.erase(child);
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    _entries.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    updateChildren();
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    updateChildren();
    Node::visit(renderer, parentTransform);
}

void ParallaxNode::updateChildren() {
    // Only children still here are touched: entries of removed ones are never read.
    for (Node* child : getChildrenRef()) {
        auto it = _entries.find(child);
        if (it == _entries.end()) continue;
        const Entry& e = it->second;
        // With P (100, 50), ratio (0.5, 1) and offset (10, 0) the local position is (-40, 0),
        // which P brings to (60, 50).
        Vec2 p = e.offset + Vec2(_position.x * e.ratio.x, _position.y * e.ratio.y) - _position;
        if (p != child->getPosition()) child->setPosition(p);
    }
}

bool ParallaxNode::getParallax(const Node* child, Vec2& ratio, Vec2& offset) const {
    auto it = _entries.find(child);
    if (it == _entries.end()) return false;
    ratio = it->second.ratio;
    offset = it->second.offset;
    return true;
}

}  // namespace eng
