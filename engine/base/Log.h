#pragma once
// The engine log. Formats are printf-style; never pass a name or a text from
// data as the format (asset names contain '%').
#include <functional>
#include <string>
#include <vector>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text as it is, no formatting.
void logText(const std::string& text);
// The platform log: same sink, with a tag.
void platformLog(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs "Assert failed: <message>" and the place, then goes on.
void engineAssert(bool cond, const char* message, const char* file, const char* function, int line);
#define ENG_ASSERT(cond, msg) ::eng::engineAssert((cond), (msg), __FILE__, __func__, __LINE__)

// Where log lines go. Default: standard error. Every line is also kept in a
// buffer that the headless host's `log` command and the tests read.
class LogSink {
public:
    static LogSink& getInstance();
    void write(const std::string& line);
    // Lines since the last take, then forgets them.
    std::vector<std::string> take();
    // All lines since start or the last clear, not forgotten by take().
    const std::vector<std::string>& all() const { return _all; }
    void clear() { _pending.clear(); _all.clear(); }
    void setEchoToStderr(bool on) { _echo = on; }
    bool contains(const std::string& fragment) const;

private:
    std::vector<std::string> _pending, _all;
    bool _echo = true;
};

}  // namespace eng
