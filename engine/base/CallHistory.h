#pragma once
// A record of calls, one text line each (the headless host's `calls` and
// `sounds`). It keeps the newest entries only, so a long session does not
// grow without end: at least the last `keep` and at most a quarter more,
// with the number of older entries that were dropped.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {

class CallHistory {
public:
    static constexpr size_t kDefaultKeep = 100000;

    explicit CallHistory(size_t keep = kDefaultKeep) : _keep(keep > 0 ? keep : 1) {}

    void add(std::string line);
    // Oldest first.
    const std::vector<std::string>& lines() const { return _lines; }
    // Entries dropped before the first of lines().
    uint64_t dropped() const { return _dropped; }
    void clear();
    void setKeep(size_t keep);

    // The kept lines, each on its own line, after one line saying how many
    // came before them when any were dropped; `what` names the entries.
    void print(std::ostream& out, const char* what) const;

private:
    void trim();

    size_t _keep;
    std::vector<std::string> _lines;
    uint64_t _dropped = 0;
};

}  // namespace eng
