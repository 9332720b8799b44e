/*
 * Turns free words into a test name, holding back each '_' until another letter or digit follows,
 * so none leads or trails.
 */
#include "CaseName.h"

#include <cctype>

namespace testing_support {

std::string testNameOf(const std::string& words) {
    std::string out;
    bool gap = false;
    for (char ch : words) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (gap && !out.empty()) out += '_';
            out += ch;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

}  // namespace testing_support
