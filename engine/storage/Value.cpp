/*
 * Holds one value that can be null, a number, a boolean, text, a list or a map, with a type tag
 * saying which field counts. Lists and maps sit behind owning pointers, so copying a value copies
 * the whole tree below it, while moving hands the pointers over and leaves the source null. The
 * const accessors convert as best they can and give zero, false or an empty result where nothing
 * fits. The non-const container accessors instead turn the value into the container asked for.
 */
#include "engine/storage/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

const Value Value::Null;

namespace {
// The const accessors return references, so they need empty containers that outlive the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

template <class T>
std::string shortest(T v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Casting a double outside the range of long long is undefined, so the ends are cut off first. The
// limit 9.2e18 lies just below 2^63, about 9.223e18, and values past it go to the end of the
// range.
long long clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return 9223372036854775807LL;
    if (d <= -9.2e18) return -9223372036854775807LL - 1;
    return static_cast<long long>(d);
}
}  // namespace

Value::Value(int v) : _type(Type::INTEGER), _int(v) {}
// Each unsigned value fits in a long long, so 4294967295 is stored as it is and not as -1.
Value::Value(unsigned v) : _type(Type::INTEGER), _int(v) {}
Value::Value(long long v) : _type(Type::INTEGER), _int(v) {}
// Kept as a double; the FLOAT tag lets asString narrow it again.
Value::Value(float v) : _type(Type::FLOAT), _double(v) {}
Value::Value(double v) : _type(Type::DOUBLE), _double(v) {}
Value::Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
// A null pointer becomes an empty string, since building a std::string from null is undefined.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _int(other._int),
      _double(other._double),
      _bool(other._bool),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)) {
    // The source's pointers are now null, so its tag must stop naming a container.
    other._type = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The source may live inside this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _int = other._int;
        _double = other._double;
        _bool = other._bool;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        other._type = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

// `other` must not live inside this value's own containers: replacing _vector would destroy it
// before _map is read. Copy assignment avoids this by copying to a local first.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    _int = other._int;
    _double = other._double;
    _bool = other._bool;
    _string = other._string;
    _vector = other._vector ? std::make_unique<ValueVector>(*other._vector) : nullptr;
    _map = other._map ? std::make_unique<ValueMap>(*other._map) : nullptr;
}

int Value::asInt() const {
    // A number beyond int, whatever its type, stops at int's end: a count
    // read from a file must not wrap round to a small or negative one.
    long long v = 0;
    switch (_type) {
        case Type::INTEGER: v = _int; break;
        // Reads leading digits and stops at the first other character: "12abc" and "12.9" give 12,
        // "abc" gives 0.
        case Type::STRING: v = std::strtoll(_string.c_str(), nullptr, 10); break;
        default: v = clampToInt64(asDouble()); break;
    }
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

unsigned Value::asUnsignedInt() const { return static_cast<unsigned>(asInt()); }

double Value::asDouble() const {
    switch (_type) {
        case Type::INTEGER: return static_cast<double>(_int);
        case Type::FLOAT:
        case Type::DOUBLE: return _double;
        case Type::BOOLEAN: return _bool ? 1.0 : 0.0;
        case Type::STRING: return std::strtod(_string.c_str(), nullptr);
        default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

// Text is true unless it is exactly "0" or "false", so "0.0" and "no" are true.
bool Value::asBool() const {
    switch (_type) {
        case Type::INTEGER: return _int != 0;
        case Type::FLOAT:
        case Type::DOUBLE: return _double != 0.0;
        case Type::BOOLEAN: return _bool;
        case Type::STRING: return !(_string == "0" || _string == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::INTEGER: return std::to_string(_int);
        // Narrowed back to float so that 0.1f prints as "0.1" and not with the extra digits of its
        // double form.
        case Type::FLOAT: return shortest(static_cast<float>(_double));
        case Type::DOUBLE: return shortest(_double);
        case Type::BOOLEAN: return _bool ? "true" : "false";
        case Type::STRING: return _string;
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const { return _vector ? *_vector : kEmptyVector; }

// Asking a value of another type for a list discards what it held, so use the const overload just
// to look.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) {
        clear();
        _type = Type::VECTOR;
    }
    if (!_vector) _vector = std::make_unique<ValueVector>();
    return *_vector;
}

const ValueMap& Value::asValueMap() const { return _map ? *_map : kEmptyMap; }

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) {
        clear();
        _type = Type::MAP;
    }
    if (!_map) _map = std::make_unique<ValueMap>();
    return *_map;
}

// Resets every field, so nothing of the old type remains when the accessors set a new tag.
void Value::clear() {
    _type = Type::NONE;
    _int = 0;
    _double = 0;
    _bool = false;
    _string.clear();
    _vector.reset();
    _map.reset();
}

// Types must match first, so integer 1 and double 1.0 are unequal. Lists and maps compare their
// contents, which comes back here for each nested value.
bool Value::operator==(const Value& other) const {
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::INTEGER: return _int == other._int;
        case Type::FLOAT:
        case Type::DOUBLE: return _double == other._double;
        case Type::BOOLEAN: return _bool == other._bool;
        case Type::STRING: return _string == other._string;
        case Type::VECTOR: return asValueVector() == other.asValueVector();
        case Type::MAP: return asValueMap() == other.asValueMap();
    }
    return false;
}

// Text for people to read: strings are quoted but not escaped, so it cannot be parsed back
// reliably. A list of 1, "x" and null gives [1, "x", null].
std::string Value::getDescription() const {
    switch (_type) {
        case Type::STRING: return "\"" + _string + "\"";
        case Type::VECTOR: {
            std::string s = "[";
            bool first = true;
            for (const auto& v : asValueVector()) {
                if (!first) s += ", ";
                first = false;
                s += v.getDescription();
            }
            return s + "]";
        }
        case Type::MAP: {
            std::string s = "{";
            bool first = true;
            for (const auto& [k, v] : asValueMap()) {
                if (!first) s += ", ";
                first = false;
                s += k + " = " + v.getDescription();
            }
            return s + "}";
        }
        case Type::NONE: return "null";
        default: return asString();
    }
}

}  // namespace eng
