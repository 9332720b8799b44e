/*
 * Drives a session without a window, from script lines, for a set number of frames, or at real
 * speed until told to stop. run() picks the mode and hands script lines to runCommand(), which
 * queues input, changes the clock or settings, prints state, or advances time through frames().
 * The helpers report "stop" by returning false: fail() also sets the status to 2, while a quit,
 * the frame cap or an end request sets _quit and leaves the status alone. Script commands take
 * effect in order, and simulated time moves only in frames(), which "tap" also uses.
 */
#include "hosts/HeadlessHost.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/HostInput.h"
#include "engine/storage/UserDefault.h"
#include "hosts/Screenshot.h"
#include "hosts/TreeDump.h"
#include "platform/Ads.h"
#include "platform/PlatformRecorder.h"

namespace host {

namespace {
constexpr float kStep = 1.0f / 60.0f;

// A signal handler may portably write only a few kinds of object, volatile sig_atomic_t among
// them, so the handler just sets this flag and the loop in run() polls it.
volatile std::sig_atomic_t g_stopRequested = 0;
void onStopSignal(int) { g_stopRequested = 1; }

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Drops a '#' comment that is not inside single quotes.
std::string stripComment(const std::string& s) {
    // Each quote flips the state, so "screenshot 'a#1.png' # note" loses only the note. After an
    // unclosed quote, later '#' characters are kept as text.
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') quoted = !quoted;
        if (s[i] == '#' && !quoted) return s.substr(0, i);
    }
    return s;
}

std::string unquote(std::string s) {
    s = trim(s);
    // Only one outer pair is removed. The size test stops a lone quote from counting as both the
    // opening and the closing one.
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

// A touch lands somewhere: a point, never an infinity.
bool parseCoordinate(const std::string& s, float& out) { return parseRealNumber(s, out) && std::isfinite(out); }


// `ad name NAME WHAT` / `ad location LOCATION WHAT`: the ad stand-in's two
// video networks. WHAT is available, unavailable or a callback, which the
// listener gets in the next frame. False for anything else.
bool adCommand(const std::string& rest) {
    using platform::Ads;
    // Splitting on blanks means a name or location cannot contain any; a fourth word makes the
    // command invalid.
    std::istringstream args(rest);
    std::string network, id, what, extra;
    args >> network >> id >> what >> extra;
    if (id.empty() || what.empty() || !extra.empty()) return false;
    if (what == "available" || what == "unavailable") {
        if (network == "name") Ads::setAdMobAvailable(id, what == "available");
        else if (network == "location") Ads::setChartboostAvailable(id, what == "available");
        else return false;
        return true;
    }
    using A = Ads::AdMobEvent;
    using C = Ads::ChartboostEvent;
    static const std::map<std::string, A> byName = {{"received", A::Received},   {"failed", A::FailedToReceive},
                                                    {"present", A::WillPresent}, {"willdismiss", A::WillDismiss},
                                                    {"dismissed", A::Dismissed}, {"leave", A::WillLeaveApplication}};
    static const std::map<std::string, C> atLocation = {{"cached", C::Cached},   {"display", C::Displayed},
                                                        {"dismiss", C::Dismissed}, {"closed", C::Closed},
                                                        {"click", C::Clicked},   {"reward", C::Reward},
                                                        {"failed", C::FailedToLoad}};
    // The lookup is tested with count() first, so at() cannot throw on an unknown word, which
    // instead ends in the false below.
    if (network == "name" && byName.count(what)) Ads::fireAdMob(byName.at(what), id);
    else if (network == "location" && atLocation.count(what)) Ads::fireChartboost(atLocation.at(what), id);
    else return false;
    return true;
}

// Shortest text that reads back as the same double.
std::string roundTrip(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is cut at r.ptr. The shortest form of a
    // double fits well within 64 characters.
    return std::string(buf, r.ptr);
}
}  // namespace

// The session and both streams are held by reference and must outlive the host.
HeadlessHost::HeadlessHost(HostSession& session, std::ostream& out, std::ostream& err)
    : _session(session), _out(out), _err(err) {}

// Returns false so that a command can report and stop in one statement, "return fail(...)".
bool HeadlessHost::fail(const std::string& message) {
    _err << message << std::endl;
    _status = 2;
    return false;
}

// The cap counts frames of the whole session, not of this call, and a negative cap means none.
// With a cap of 10 and 8 frames already run, frames(5) runs 2 and then returns false, but
// frames(2) returns true: the cap ends the run only when a further frame is asked for.
bool HeadlessHost::frames(long long n) {
    const long long cap = _session.options().frames;
    for (long long i = 0; i < n; ++i) {
        if (cap >= 0 && _session.framesRun() >= cap) {
            _quit = true;
            return false;
        }
        _session.runFrame(kStep, true);
        // Checked after the frame, so the frame in which the game asks to end is still run in
        // full.
        if (eng::Director::getInstance()->isEndRequested()) {
            _quit = true;
            return false;
        }
    }
    return true;
}

bool HeadlessHost::runCommand(const std::string& rawLine) {
    // The comment goes first, so that blanks before the '#' are trimmed too; a line holding only a
    // comment becomes empty and succeeds.
    std::string line = trim(stripComment(rawLine));
    if (line.empty()) return true;
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::string rest;
    std::getline(in, rest);
    rest = trim(rest);

    using Kind = eng::HostInput::Kind;
    if (cmd == "frames") {
        long long n;
        if (!parseWholeNumber(rest, n) || n < 0) return fail("frames needs a count: " + rest);
        return frames(n);
    }
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel" || cmd == "tap") {
        std::istringstream args(rest);
        std::string xs, ys, extra;
        // A missing coordinate stays empty, which parseCoordinate() refuses, so too few and too
        // many words both fail.
        args >> xs >> ys >> extra;
        float x, y;
        if (!parseCoordinate(xs, x) || !parseCoordinate(ys, y) || !extra.empty())
            return fail(cmd + " needs X Y: " + rest);
        if (cmd == "down") _session.queueTouch(Kind::TouchBegan, x, y);
        else if (cmd == "move") _session.queueTouch(Kind::TouchMoved, x, y);
        else if (cmd == "up") _session.queueTouch(Kind::TouchEnded, x, y);
        else if (cmd == "cancel") _session.queueTouch(Kind::TouchCancelled, x, y);
        else {
            // A tap takes two frames, one with the touch down and one with it up, so that press
            // and release are not queued for the same frame. If the first frame ends the run, the
            // release is never queued. The other touch commands run no frame themselves.
            _session.queueTouch(Kind::TouchBegan, x, y);
            if (!frames(1)) return false;
            _session.queueTouch(Kind::TouchEnded, x, y);
            return frames(1);
        }
        return true;
    }
    if (cmd == "background") {
        _session.enterBackground();
        return true;
    }
    if (cmd == "foreground") {
        _session.enterForeground();
        return true;
    }
    if (cmd == "clock") {
        auto& clock = eng::WallClock::getInstance();
        const char* range = "the clock holds the local times of the years 1900 to 9999";
        // A leading '+' moves the clock by seconds, as in "clock +90"; other text must be a full
        // date, with or without quotes.
        if (!rest.empty() && rest[0] == '+') {
            double secs;
            if (!parseRealNumber(rest.substr(1), secs)) return fail("clock needs +SECONDS or a date: " + rest);
            if (!clock.advance(secs)) return fail("clock " + rest + " is refused: " + range);
            return true;
        }
        std::time_t t;
        if (!eng::WallClock::parseLocalTime(unquote(rest), t) || !clock.setFixed(t))
            return fail("clock needs +SECONDS or a date 'YYYY-MM-DD HH:MM:SS' (" + std::string(range) + "): " + rest);
        return true;
    }
    if (cmd == "set") {
        std::istringstream args(rest);
        std::string key, type;
        args >> key >> type;
        std::string value;
        std::getline(args, value);
        // Only the one separating blank is removed, so a string value may begin with further
        // blanks. Trailing blanks are already gone with the trim of the whole line.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (key.empty() || type.empty()) return fail("set needs KEY TYPE VALUE: " + rest);
        auto& ud = eng::UserDefault::getInstance();
        if (type == "int") {
            long long v;
            // The range is tested in 64 bits before the cast, so 2147483648 is refused instead of
            // wrapping.
            if (!parseWholeNumber(trim(value), v) || v < INT32_MIN || v > INT32_MAX)
                return fail("set: not an int (-2147483648 to 2147483647): " + value);
            ud.setIntegerForKey(key, static_cast<int>(v));
        } else if (type == "bool") {
            std::string v = trim(value);
            if (v != "true" && v != "false" && v != "1" && v != "0") return fail("set: not a bool: " + value);
            ud.setBoolForKey(key, v == "true" || v == "1");
        } else if (type == "float") {
            float v;
            if (!parseRealNumber(trim(value), v)) return fail("set: not a float (or beyond its range): " + value);
            ud.setFloatForKey(key, v);
        } else if (type == "double") {
            double d;
            if (!parseRealNumber(trim(value), d)) return fail("set: not a double (or beyond its range): " + value);
            ud.setDoubleForKey(key, d);
        } else if (type == "string") {
            ud.setStringForKey(key, value);
        } else {
            return fail("set: unknown type: " + type);
        }
        // Reached only after a value was stored; every bad value returns earlier and leaves the
        // settings as they were.
        ud.flush();
        return true;
    }
    if (cmd == "get") {
        if (rest.empty() || rest.find(' ') != std::string::npos) return fail("get needs KEY: " + rest);
        std::string value;
        if (eng::UserDefault::getInstance().getRawValue(rest, value)) {
            // Doubles are printed in their shortest round-trip form.
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            // Only text that is a number to its last character and has a point or exponent is
            // rewritten: "0.10" prints as 0.1, "12" stays as it is, and "true" stays because
            // strtod stops at its first letter.
            if (!value.empty() && *end == '\0' && value.find_first_of(".eE") != std::string::npos)
                value = roundTrip(d);
            _out << rest << "=" << value << "\n";
        } else {
            _out << rest << "=(unset)\n";
        }
        // Flushed after each answer, so a program that feeds commands through a pipe can read the
        // result before sending the next one.
        _out.flush();
        return true;
    }
    if (cmd == "tree") {
        _out << dumpTree(eng::Director::getInstance()->getRunningScene());
        _out.flush();
        return true;
    }
    if (cmd == "calls") {
        platform::PlatformRecorder::getInstance().history().print(_out, "calls");
        _out.flush();
        return true;
    }
    if (cmd == "sounds") {
        eng::AudioEngine::getInstance().getCallHistory().print(_out, "sound calls");
        _out.flush();
        return true;
    }
    if (cmd == "log") {
        for (const auto& l : eng::LogSink::getInstance().take()) _out << l << "\n";
        _out.flush();
        return true;
    }
    if (cmd == "screenshot") {
        if (rest.empty()) return fail("screenshot needs FILE.png");
        // Quotes let the file name contain a '#', which would otherwise start a comment.
        return screenshot(unquote(rest));
    }
    if (cmd == "ad") {
        if (!adCommand(rest)) return fail("ad needs name NAME WHAT or location LOCATION WHAT: " + rest);
        return true;
    }
    if (cmd == "quit") {
        // The status stays 0 here, so "quit" ends the script as a success.
        _quit = true;
        return false;
    }
    return fail("unknown script command: " + cmd);
}

bool HeadlessHost::screenshot(const std::string& file) {
    std::string error;
    if (!saveScreenshot(file, error)) {
        // The failure goes both to the engine log and, through fail(), to the error stream, and it
        // ends the script.
        eng::log("screenshot failed: %s", error.c_str());
        return fail("screenshot failed: " + error);
    }
    return true;
}

int HeadlessHost::run() {
    const auto& o = _session.options();
    if (o.scriptFile.empty()) {
        if (o.frames >= 0) {
            frames(o.frames);
        } else {
            // No script and no frame count: run at the real frame rate until
            // the game ends itself or the process is asked to stop.
            std::signal(SIGINT, onStopSignal);
            std::signal(SIGTERM, onStopSignal);
            // Each deadline is counted from the previous one, not from the current time, so a
            // frame that runs late is followed by a shorter sleep and the average rate holds. The
            // game still gets exactly kStep per frame, whatever the real delay.
            auto next = std::chrono::steady_clock::now();
            while (!g_stopRequested && frames(1)) {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
        _session.shutdown();
        return _status;
    }
    std::ifstream file;
    // Standard input is the default and serves the script name "-"; another name switches the
    // pointer to the opened file.
    std::istream* in = &std::cin;
    if (o.scriptFile != "-") {
        file.open(o.scriptFile);
        if (!file) {
            _err << "cannot read script: " << o.scriptFile << std::endl;
            return 2;
        }
        in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) {
        // The first failed command ends the script, so later lines never run on a state they did
        // not expect. The end of the input ends it as well, without an explicit "quit".
        if (!runCommand(line)) break;
    }
    _session.shutdown();
    return _status;
}

}  // namespace host
