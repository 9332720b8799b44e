#pragma once
// Children that scroll at their own rate: each child's local position is
// offset + P * ratio - P (P = this node's position), so on screen it sits at
// offset + P * ratio. Ratio (1, 0) moves with the node in x and stays in y.
#include <unordered_map>

#include "engine/core/Node.h"

namespace eng {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    using Node::addChild;
    void addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    // The ratio and offset a child was added with; false for other children.
    bool getParallax(const Node* child, Vec2& ratio, Vec2& offset) const;

private:
    void updateChildren();
    struct Entry {
        Vec2 ratio, offset;
    };
    std::unordered_map<const Node*, Entry> _entries;
};

}  // namespace eng
