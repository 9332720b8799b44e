/*
 * Stands in for static Java calls. The typed templates in the header pack their arguments into Arg
 * values and pass them to callStatic, which records the call, looks up the method by name and
 * signature, runs it and checks the type of its answer. The registry is one table for the process,
 * filled with the default methods before its first use. There is no locking here.
 */
#include "platform/HostActivity.h"

#include <charconv>

#include "platform/PlatformRecorder.h"

namespace platform {

namespace {

using Key = std::pair<std::string, std::string>;

std::map<Key, HostActivity::Method>& registry() {
    static std::map<Key, HostActivity::Method> methods;
    return methods;
}

int g_nextAlertId = 1;

// Without a precision, to_chars writes the shortest text that reads back as the same value, so
// 0.1f is recorded as "0.1" and not as its longer double expansion. 64 characters are ample for
// that form.
template <class T>
std::string shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void installDefaults() {
    auto& r = registry();
    r.clear();
    g_nextAlertId = 1;
    auto noop = [](const std::vector<HostActivity::Arg>&) { return HostActivity::Arg(); };
    // What the Linux stand-in host knows; the recording is its whole effect.
    r[{"hideMoreButton", "()V"}] = noop;
    r[{"OpenURL", "(Ljava/lang/String;)V"}] = noop;
    r[{"showNativeAlert",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
       "Ljava/lang/String;"}] = [](const std::vector<HostActivity::Arg>&) {
        // The counter lives outside the lambda so that installDefaults can restart it: after a
        // reset the next alert is "1" again.
        return HostActivity::Arg(std::to_string(g_nextAlertId++));
    };
}

struct Defaults {
    Defaults() { installDefaults(); }
};

// The local static runs installDefaults once. Each public registry function calls this first;
// otherwise a late install would clear methods registered earlier.
void ensureDefaults() { static Defaults once; }

}  // namespace

void HostActivity::registerMethod(const std::string& name, const std::string& signature, Method method) {
    ensureDefaults();
    registry()[{name, signature}] = std::move(method);
}

void HostActivity::unregisterMethod(const std::string& name, const std::string& signature) {
    ensureDefaults();
    registry().erase({name, signature});
}

bool HostActivity::hasMethod(const std::string& name, const std::string& signature) {
    ensureDefaults();
    return registry().count({name, signature}) != 0;
}

void HostActivity::reset() {
    ensureDefaults();
    installDefaults();
}

HostActivity::Arg HostActivity::defaultFor(const std::string& signature) {
    // The return type is what follows the last parenthesis: "(I)Z" gives "Z" and so false. A
    // signature without one counts as void.
    auto close = signature.rfind(')');
    std::string ret = close == std::string::npos ? "V" : signature.substr(close + 1);
    if (ret.empty() || ret == "V") return Arg();
    switch (ret[0]) {
        case 'Z': return Arg(false);
        case 'B':
        case 'C':
        case 'S':
        case 'I': return Arg(0);
        case 'J': return Arg(int64_t{0});
        case 'F': return Arg(0.0f);
        case 'D': return Arg(0.0);
        default: break;
    }
    if (ret == "Ljava/lang/String;") return Arg(std::string());
    return Arg();  // other objects: null
}

std::string HostActivity::argText(const Arg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return shortest(f); }
        std::string operator()(double d) const { return shortest(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, arg);
}

// Only the two integer alternatives are read; null, bool, floating-point and string values give 0.
int64_t HostActivity::asInteger(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* l = std::get_if<int64_t>(&a)) return *l;
    return 0;
}

HostActivity::Arg HostActivity::callStatic(const std::string& name, const std::string& signature,
                                           const std::vector<Arg>& args) {
    ensureDefaults();
    std::vector<std::string> texts{name, signature};
    // Recording comes before the lookup, so calls to methods the host lacks show up as well.
    for (const auto& a : args) texts.push_back(argText(a));
    PlatformRecorder::getInstance().record("host", "call", texts);

    auto it = registry().find({name, signature});
    if (it == registry().end() || !it->second) return defaultFor(signature);
    // Copy: the method may re-register itself.
    Method m = it->second;
    Arg result = m(args);
    // A method answering with the wrong type still gives the caller its type.
    Arg want = defaultFor(signature);
    // The index is the position in the variant, so int and int64_t differ: for "()J" a method
    // answering Arg(5) yields int64_t 0, not 5. For a void signature any value is dropped.
    return result.index() == want.index() ? result : want;
}

}  // namespace platform
