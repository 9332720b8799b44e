#pragma once
// Property lists (XML or binary) into Values. Dates and data come back as
// strings (ISO 8601 time, base64 bytes). Bad or missing input gives an empty
// result and one log line.
#include <string>

#include "engine/storage/Value.h"

namespace eng {

class Plist {
public:
    // The root value of a plist in memory; `name` only labels log lines.
    // Returns false (and a null value) when the bytes are not a plist.
    static bool parse(const std::string& bytes, Value& root, const std::string& name);

    // Whole-file readers by full path. Wrong root type counts as bad input.
    static ValueMap readMapFromFile(const std::string& fullPath);
    static ValueVector readVectorFromFile(const std::string& fullPath);
    static ValueMap readMapFromBytes(const std::string& bytes, const std::string& name);
    static ValueVector readVectorFromBytes(const std::string& bytes, const std::string& name);
};

}  // namespace eng
