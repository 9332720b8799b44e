/*
 * Formats log lines and funnels them into one shared LogSink. The printf-style calls build a
 * string through vformat, and platformLog puts its tag in front. The sink's write() stores each
 * line twice: in a pending list that take() empties, and in a history that contains() searches.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
std::string vformat(const char* format, va_list ap) {
    va_list copy;
    // The measuring pass uses up a va_list, so it gets a copy and ap stays fresh for the second
    // pass.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return format;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void log(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = vformat(format, ap);
    va_end(ap);
    LogSink::getInstance().write(s);
}

void logText(const std::string& text) { LogSink::getInstance().write(text); }

void platformLog(const char* tag, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = vformat(format, ap);
    va_end(ap);
    LogSink::getInstance().write(std::string(tag ? tag : "") + ": " + s);
}

void engineAssert(bool cond, const char* message, const char* file, const char* function, int line) {
    if (cond) return;
    logText(std::string("Assert failed: ") + (message ? message : ""));
    platformLog("assert", "%s function:%s line:%d", file, function, line);
}

LogSink& LogSink::getInstance() {
    static LogSink sink;
    return sink;
}

void LogSink::write(const std::string& line) {
    _pending.push_back(line);
    _all.push_back(line);
    // At 20001 lines the oldest 10000 go, leaving 10001; cutting in blocks keeps the costly shift
    // to the front rare.
    if (_all.size() > 20000) _all.erase(_all.begin(), _all.begin() + 10000);
    if (_pending.size() > 20000) _pending.erase(_pending.begin(), _pending.begin() + 10000);
    if (_echo) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
}

std::vector<std::string> LogSink::take() {
    std::vector<std::string> out;
    out.swap(_pending);
    return out;
}

bool LogSink::contains(const std::string& fragment) const {
    for (auto& l : _all)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
