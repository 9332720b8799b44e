/*
 * Turns property list bytes, binary or XML, into a Value tree through libplist. The file readers
 * load the bytes and pass them to the byte readers, which call parse and then insist on a
 * dictionary or an array at the root. parse picks the format, lets BinaryPlist screen binary input
 * first, and has convert copy the libplist nodes into Values before freeing them. Failures are
 * logged with the caller's name for the data, and the readers then return an empty container.
 */
#include "engine/storage/Plist.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the plist date origin.
constexpr int64_t kPlistEpoch = 978307200;

// Each three bytes become four characters, with '=' filling a short last group: the single byte
// 0x4D gives indexes 19 and 16, so "TQ==".
std::string base64(const char* data, uint64_t len) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((len + 2) / 3 * 4);
    for (uint64_t i = 0; i < len; i += 3) {
        uint32_t n = static_cast<uint8_t>(data[i]) << 16;
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise
        // sign-extend and overwrite the bits of the byte before it.
        if (i + 1 < len) n |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < len) n |= static_cast<uint8_t>(data[i + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < len ? table[(n >> 6) & 63] : '=';
        out += i + 2 < len ? table[n & 63] : '=';
    }
    return out;
}

std::string dateText(int32_t sec) {
    // The sum is made in 64 bits, since the epoch plus a large sec does not fit in 32. A sec of
    // 86400 gives 2001-01-02T00:00:00Z.
    std::time_t t = static_cast<std::time_t>(kPlistEpoch + sec);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// --- binary plists that libplist cannot be handed ---
// Its key accessor asserts that a key holds no NUL character, which aborts
// the process; a binary plist can declare such a key. Those files are
// refused before libplist reads them. Anything this walk cannot follow is
// left to libplist's own checks.

uint64_t bigEndian(const uint8_t* p, size_t n) {
    // n must be at most 8, or the top bytes are shifted out. 0x01 0x02 gives 258.
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// Reads a binary plist in place. It points into the string given to open, so that string must
// outlive it, and the other methods rely on the bounds open has checked. An offset equal to n
// means "no such object".
struct BinaryPlist {
    const uint8_t* d = nullptr;
    size_t n = 0;
    size_t offsetSize = 0, refSize = 0;
    uint64_t objects = 0, table = 0;

    bool open(const std::string& bytes) {
        d = reinterpret_cast<const uint8_t*>(bytes.data());
        n = bytes.size();
        if (n < 8 + 32) return false;
        const uint8_t* t = d + n - 32;
        offsetSize = t[6];
        refSize = t[7];
        objects = bigEndian(t + 8, 8);
        table = bigEndian(t + 24, 8);
        // The order matters: table < n comes before the subtraction and offsetSize >= 1 before the
        // division. Dividing avoids overflow from a huge object count; with n 100, table 60 and
        // offsetSize 2, up to 20 objects pass.
        return offsetSize >= 1 && offsetSize <= 8 && refSize >= 1 && refSize <= 8 && table < n &&
               objects <= (n - table) / offsetSize;
    }
    // Where object `ref` starts, or n when it is out of the file.
    size_t offsetOf(uint64_t ref) const {
        if (ref >= objects) return n;
        uint64_t at = bigEndian(d + table + ref * offsetSize, offsetSize);
        return at < n ? size_t(at) : n;
    }
    // The element count of the object at `at` and where its content starts.
    bool count(size_t at, uint64_t& length, size_t& content) const {
        // The low four bits hold the count, unless they are all ones; then an integer object with
        // the count follows. 5F 10 14 means one length byte, 0x14, so 20 elements starting three
        // bytes after at. On success content is never past n, so callers can subtract it from n.
        length = d[at] & 0x0F;
        content = at + 1;
        if (length != 0x0F) return true;
        if (content >= n || (d[content] & 0xF0) != 0x10) return false;
        size_t bytes = size_t(1) << (d[content] & 0x0F);
        if (bytes > 8 || content + 1 + bytes > n) return false;
        length = bigEndian(d + content + 1, bytes);
        content += 1 + bytes;
        return true;
    }
    bool stringHoldsNul(size_t at) const {
        const uint8_t type = d[at] >> 4;
        if (type != 0x5 && type != 0x6) return false;
        uint64_t length = 0;
        size_t content = 0;
        if (!count(at, length, content)) return false;
        // In two-byte text a lone zero byte is normal ('A' is 00 41), so both bytes of a unit must
        // be zero.
        const uint64_t unit = type == 0x6 ? 2 : 1;
        if (length > (n - content) / unit) return false;
        for (uint64_t i = 0; i < length; ++i) {
            const uint8_t* c = d + content + i * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
        }
        return false;
    }
    bool keyHoldsNul() const {
        // Goes through the object table rather than down from the root, so nesting and reference
        // cycles need no handling.
        for (uint64_t o = 0; o < objects; ++o) {
            size_t at = offsetOf(o);
            if (at >= n || (d[at] >> 4) != 0xD) continue;
            uint64_t keys = 0;
            size_t content = 0;
            // A dictionary lists its key references first, then its values; the loop stops after
            // the keys. A count that runs past the file skips the object.
            if (!count(at, keys, content) || keys > (n - content) / refSize) continue;
            for (uint64_t k = 0; k < keys; ++k) {
                size_t key = offsetOf(bigEndian(d + content + k * refSize, refSize));
                if (key < n && stringHoldsNul(key)) return true;
            }
        }
        return false;
    }
};

Value convert(plist_t node, int depth) {
    // The root is depth 0; nodes deeper than 256 become default Values, which bounds the
    // recursion.
    if (!node || depth > 256) return Value();
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Negative integers come back two's-complement.
            return Value(static_cast<long long>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            return Value(p ? std::string(p, len) : std::string());
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(dateText(sec));
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            return Value(p ? base64(p, len) : std::string());
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return Value(static_cast<long long>(u));
        }
        case PLIST_ARRAY: {
            ValueVector vec;
            uint32_t n = plist_array_get_size(node);
            vec.reserve(n);
            // An item that cannot be converted still takes its slot, so indexes match the plist.
            for (uint32_t i = 0; i < n; ++i) vec.push_back(convert(plist_array_get_item(node, i), depth + 1));
            return Value(std::move(vec));
        }
        case PLIST_DICT: {
            ValueMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return Value(std::move(map));
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                // The key is a copy this loop must free, while val still belongs to the
                // dictionary. A null val marks the end.
                plist_dict_next_item(node, it, &key, &val);
                if (!val) {
                    std::free(key);
                    break;
                }
                map[key ? key : ""] = convert(val, depth + 1);
                std::free(key);
            }
            std::free(it);
            return Value(std::move(map));
        }
        default: return Value();
    }
}

std::string readWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool Plist::parse(const std::string& bytes, Value& root, const std::string& name) {
    root = Value();
    // libplist takes 32-bit lengths, so the upper limit keeps the cast below from cutting the size
    // short.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        log("plist: %s is empty or unreadable", name.c_str());
        return false;
    }
    plist_t node = nullptr;
    const auto len = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), len)) {
        BinaryPlist bin;
        // open must succeed before keyHoldsNul may run; when it fails, libplist gets the bytes and
        // judges them.
        if (bin.open(bytes) && bin.keyHoldsNul()) {
            log("plist: %s has a dictionary key with a NUL character in it; not read", name.c_str());
            return false;
        }
        plist_from_bin(bytes.data(), len, &node);
    } else {
        plist_from_xml(bytes.data(), len, &node);
    }
    if (!node) {
        log("plist: %s is not a valid property list", name.c_str());
        return false;
    }
    root = convert(node, 0);
    plist_free(node);
    return true;
}

ValueMap Plist::readMapFromBytes(const std::string& bytes, const std::string& name) {
    Value root;
    if (!parse(bytes, root, name)) return {};
    if (root.getType() != Value::Type::MAP) {
        log("plist: %s has no dictionary at its root", name.c_str());
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector Plist::readVectorFromBytes(const std::string& bytes, const std::string& name) {
    Value root;
    if (!parse(bytes, root, name)) return {};
    if (root.getType() != Value::Type::VECTOR) {
        log("plist: %s has no array at its root", name.c_str());
        return {};
    }
    return std::move(root.asValueVector());
}

// Opens fullPath directly, without the search paths. An empty file opens fine and is then reported
// by parse.
ValueMap Plist::readMapFromFile(const std::string& fullPath) {
    bool ok = false;
    std::string bytes = readWhole(fullPath, ok);
    if (!ok) {
        log("plist: cannot open %s", fullPath.c_str());
        return {};
    }
    return readMapFromBytes(bytes, fullPath);
}

ValueVector Plist::readVectorFromFile(const std::string& fullPath) {
    bool ok = false;
    std::string bytes = readWhole(fullPath, ok);
    if (!ok) {
        log("plist: cannot open %s", fullPath.c_str());
        return {};
    }
    return readVectorFromBytes(bytes, fullPath);
}

}  // namespace eng
