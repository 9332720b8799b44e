/*
 * Turns a node tree into text by a depth-first walk, each parent before its children and the
 * children in their stored order.
 */
#include "hosts/TreeDump.h"

#include <cstdio>

#include "engine/core/Node.h"

namespace host {

namespace {
// %g keeps six significant digits and drops trailing zeros: 12.50 gives 12.5, and 1234567 gives
// 1.23457e+06.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Escapes quotes, backslashes and newlines, so that a name can neither end its field early nor
// break the rule of one line per node.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    return out + "\"";
}

void walk(const eng::Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += describeNode(node);
    out += '\n';
    for (eng::Node* child : node->getChildrenRef()) walk(child, depth + 1, out);
}
}  // namespace

std::string describeNode(const eng::Node* n) {
    eng::Rect box = n->getBoundingBox();
    eng::Vec2 centre(box.getMidX(), box.getMidY());
    // The bounding box is in the parent's space, so the parent converts its centre. A root has no
    // parent and keeps the value as it is.
    if (n->getParent()) centre = n->getParent()->convertToWorldSpace(centre);
    const eng::Vec2& p = n->getPosition();
    const eng::Size& s = n->getContentSize();
    std::string line = n->getTypeName();
    line += " name=" + quoted(n->getName());
    line += " tag=" + std::to_string(n->getTag());
    line += " z=" + std::to_string(n->getLocalZOrder());
    line += " pos=(" + num(p.x) + "," + num(p.y) + ")";
    line += " world=(" + num(centre.x) + "," + num(centre.y) + ")";
    line += " size=(" + num(s.width) + "," + num(s.height) + ")";
    line += " scale=(" + num(n->getScaleX()) + "," + num(n->getScaleY()) + ")";
    line += " rot=" + num(n->getRotation());
    line += std::string(" visible=") + (n->isVisible() ? "1" : "0");
    line += " opacity=" + std::to_string(static_cast<int>(n->getOpacity()));
    line += n->getDescriptionExtra();
    return line;
}

std::string dumpTree(const eng::Node* root) {
    std::string out;
    // A null root gives an empty string; walk() itself needs a real node.
    if (root) walk(root, 0, out);
    return out;
}

}  // namespace host
