#pragma once
// The `tree` command: one line per node of the running scene.
#include <string>

namespace eng { class Node; }

namespace host {

std::string dumpTree(const eng::Node* root);
// One node's line without indent, as the dump prints it.
std::string describeNode(const eng::Node* node);

}  // namespace host
