/*
 * Turns level text into a board size and one solution path per colour. The parser reads the size,
 * then records of four tokens: colour, word, row, column. Each point is appended to its colour's
 * path, and the path ends become the dots. Everything gathers in a local level that reaches the
 * caller only after the last check.
 */
#include "minigames/board/ConnectDotsLevel.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

bool path::append(float x, float y) {
    if (count >= kMaxPoints) return false;
    points[count].x = x;
    points[count].y = y;
    ++count;
    return true;
}

namespace {

// A whole token as a decimal integer; false for anything else.
bool readInt(const std::string& token, int& value) {
    if (token.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

bool ConnectDotsLevel::parse(const std::string& text, ConnectDotsLevel& out, std::string& error) {
    std::istringstream in(text);
    std::string token;
    if (!(in >> token)) {
        error = "empty";
        return false;
    }
    int n = 0;
    if (!readInt(token, n) || n < 1 || n > kMaxSize) {
        error = "board size '" + token + "' outside 1..14";
        return false;
    }

    ConnectDotsLevel level;
    level.boardSize = n;
    int colour = 0;  // colour being read
    for (;;) {
        std::string fields[4];
        int got = 0;
        while (got < 4 && in >> fields[got]) ++got;
        if (got < 4) break;  // end of the text, or a truncated record: dropped
        int c = 0, row = 0, column = 0;
        // A record whose numbers cannot be read ends the parse, as a short one.
        if (!readInt(fields[0], c) || !readInt(fields[2], row) || !readInt(fields[3], column)) break;
        // Colours must start at 1 and rise without gaps, so the last one read is also the colour
        // count: 1, 1, 2 passes, 1, 3 does not.
        if (c < 1 || c > kMaxColours || (c != colour && c != colour + 1)) {
            error = "colour " + fields[0] + " after colour " + std::to_string(colour);
            return false;
        }
        if (fields[1].size() > static_cast<size_t>(kMaxWordLength)) {
            error = "colour word longer than 19 characters";
            return false;
        }
        if (row < 0 || row >= n || column < 0 || column >= n) {
            error = "cell (" + fields[2] + ", " + fields[3] + ") outside the board";
            return false;
        }
        // A new colour closes the previous one, which needs two points for its dots; the final
        // colour gets the same check after the loop.
        if (c != colour) {
            if (colour > 0 && level.paths[colour - 1].count < 2) {
                error = "colour " + std::to_string(colour) + " has fewer than 2 records";
                return false;
            }
            colour = c;
        }
        // Row and column swap here: record "1 red 3 5" is stored as x = 5, y = 3.
        if (!level.paths[c - 1].append(static_cast<float>(column), static_cast<float>(row))) {
            error = "colour " + std::to_string(c) + " has more than 200 records";
            return false;
        }
    }
    if (colour == 0) {
        error = "no complete record";
        return false;
    }
    if (level.paths[colour - 1].count < 2) {
        error = "colour " + std::to_string(colour) + " has fewer than 2 records";
        return false;
    }
    level.colourCount = colour;
    for (int i = 0; i < colour; ++i) {
        const path& p = level.paths[i];
        level.dots[i][0] = p.points[0];
        level.dots[i][1] = p.points[p.count - 1];
    }
    out = level;
    return true;
}
