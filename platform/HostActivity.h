#pragma once
// The Android host activity's static Java methods, as a registry keyed by
// (name, JNI signature). Calls are recorded as "host call <name> <signature>
// <args>"; a method the host lacks does nothing and gives its return type's
// default (false, 0, 0.0, "").
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class HostActivity {
public:
    using Arg = std::variant<std::monostate, bool, int, int64_t, float, double, std::string>;
    using Method = std::function<Arg(const std::vector<Arg>&)>;

    static void registerMethod(const std::string& name, const std::string& signature, Method method);
    static void unregisterMethod(const std::string& name, const std::string& signature);
    static bool hasMethod(const std::string& name, const std::string& signature);
    // Only the stand-in's own methods again (hideMoreButton, OpenURL,
    // showNativeAlert with ids from "1").
    static void reset();

    static Arg callStatic(const std::string& name, const std::string& signature, const std::vector<Arg>& args);

    template <class... A>
    static void callStaticVoidMethod(const std::string& name, const std::string& signature, A&&... args) {
        callStatic(name, signature, {toArg(std::forward<A>(args))...});
    }
    template <class... A>
    static std::string callStaticStringMethod(const std::string& name, const std::string& signature, A&&... args) {
        Arg r = callStatic(name, signature, {toArg(std::forward<A>(args))...});
        auto* s = std::get_if<std::string>(&r);
        return s ? *s : std::string();
    }
    template <class... A>
    static bool callStaticBooleanMethod(const std::string& name, const std::string& signature, A&&... args) {
        Arg r = callStatic(name, signature, {toArg(std::forward<A>(args))...});
        auto* b = std::get_if<bool>(&r);
        return b ? *b : false;
    }
    template <class... A>
    static int64_t callStaticLongMethod(const std::string& name, const std::string& signature, A&&... args) {
        return asInteger(callStatic(name, signature, {toArg(std::forward<A>(args))...}));
    }
    template <class... A>
    static int callStaticIntMethod(const std::string& name, const std::string& signature, A&&... args) {
        return static_cast<int>(asInteger(callStatic(name, signature, {toArg(std::forward<A>(args))...})));
    }

    // The default a method with this signature returns ("()Z" -> false, ...).
    static Arg defaultFor(const std::string& signature);
    static std::string argText(const Arg& arg);

private:
    static int64_t asInteger(const Arg& a);

    template <class T>
    static Arg toArg(T&& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) return Arg(v);
        else if constexpr (std::is_integral_v<D> && sizeof(D) <= sizeof(int)) return Arg(static_cast<int>(v));
        else if constexpr (std::is_integral_v<D>) return Arg(static_cast<int64_t>(v));
        else if constexpr (std::is_same_v<D, float>) return Arg(v);
        else if constexpr (std::is_floating_point_v<D>) return Arg(static_cast<double>(v));
        else return Arg(std::string(std::forward<T>(v)));
    }
};

}  // namespace platform
