#pragma once
#include <functional>

namespace testing_support {

template <class T>
T* findFirst(eng::Node* root) {
    if (!root) root = static_cast<eng::Node*>(eng::Director::getInstance()->getRunningScene());
    if (!root) return nullptr;
    T* found = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (found) return;
        if (auto* t = dynamic_cast<T*>(n)) { found = t; return; }
        for (eng::Node* c : n->getChildrenRef()) walk(c);
    };
    walk(root);
    return found;
}

}  // namespace testing_support
