/*
 * Appends lines to a vector, cuts the oldest in batches and counts them, so printing can say how
 * many came before.
 */
#include "engine/base/CallHistory.h"

#include <ostream>

namespace eng {

void CallHistory::add(std::string line) {
    _lines.push_back(std::move(line));
    // Dropped in batches, so an entry costs a constant amount on average.
    if (_lines.size() > _keep + _keep / 4) trim();
}

void CallHistory::trim() {
    // With _keep at 100, the 126th line leads here and excess is 26, leaving 100.
    const size_t excess = _lines.size() - _keep;
    _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(excess));
    _dropped += excess;
}

void CallHistory::clear() {
    _lines.clear();
    _dropped = 0;
}

void CallHistory::setKeep(size_t keep) {
    // Zero is raised to 1, as in the constructor.
    _keep = keep > 0 ? keep : 1;
    if (_lines.size() > _keep) trim();
}

void CallHistory::print(std::ostream& out, const char* what) const {
    if (_dropped > 0) out << "(" << _dropped << " earlier " << what << " dropped)\n";
    for (const auto& l : _lines) out << l << "\n";
}

}  // namespace eng
