#pragma once
// One connect-the-dots level as its file gives it: the board size and, per
// colour, the solution path from one dot to the other. Pure data and a
// parser that refuses any file the board could not hold.
#include <string>

// A colour's solution path: points (x = column, y = row) in file order.
struct path {
    static constexpr int kMaxPoints = 200;
    struct Point {
        float x = 0, y = 0;
    };

    int count = 0;
    Point points[kMaxPoints] = {};

    // False, with nothing stored, once full.
    bool append(float x, float y);
};

class ConnectDotsLevel {
public:
    static constexpr int kMaxSize = 14;
    static constexpr int kMaxColours = 14;
    static constexpr int kMaxWordLength = 19;

    int boardSize = 0;   // N
    int colourCount = 0; // K
    path paths[kMaxColours];
    // The two dots of each colour: the first and the last point of its path.
    path::Point dots[kMaxColours][2] = {};

    // Parses `text`. On a refusal returns false, leaves `out` untouched and
    // puts the reason in `error`. A truncated last record is dropped.
    static bool parse(const std::string& text, ConnectDotsLevel& out, std::string& error);
};
