#pragma once
// The connect-the-dots puzzle without a screen: cells, pipe shapes, strokes
// that extend, back up over and cut paths (which grow back as the stroke
// withdraws), the one-step undo, the reset, the move count and the solved
// test. Points are in the game layer's space; the board's geometry says where
// the cells and dots lie in it. What the screen must redraw or play is
// reported to an observer.
#include <cstdint>
#include <string>

#include "minigames/board/ConnectDotsLevel.h"

// One board square.
struct cell {
    int occupied = 0;
    int colour = 0;
    int64_t order = 0;
    int shape = 0;  // -1..9; -1 draws nothing
    int cut = 0;
    int64_t savedOrder = 0;
    int savedShape = -1;
    int savedColour = 0;
    int dot = 0;
};

class ConnectDotsBoard {
public:
    static constexpr int kMaxSize = ConnectDotsLevel::kMaxSize;
    static constexpr int kMaxColours = ConnectDotsLevel::kMaxColours;

    enum class TouchKind { Real, Hint, Diag };
    enum Direction { kNone = 0, kRight = 1, kLeft = 2, kUp = 3, kDown = 4 };

    struct Point {
        float x = 0, y = 0;
    };
    // Where the board lies in the layer: the centre of cell (0, 0), the step
    // between cells, and the sizes of a cell's and a dot's box around their
    // centres.
    struct Geometry {
        Point firstCentre;
        float step = 1;
        float cellBoxWidth = 1, cellBoxHeight = 1;
        float dotBoxWidth = 1, dotBoxHeight = 1;
    };
    // A dot sprite: colour index 0..13 and which of its two ends.
    struct DotEnd {
        int colourIndex = -1;
        int end = 0;
        bool valid() const { return colourIndex >= 0; }
    };

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void cellChanged(int /*row*/, int /*column*/) {}
        // The dot grows to 1.09 x the dot scale, or shrinks back to it.
        virtual void dotScaled(DotEnd /*dot*/, bool /*grown*/) {}
        virtual void colourConnected(int /*colour*/) {}
        virtual void undoAvailable(bool /*available*/) {}
        virtual void movesChanged() {}
        virtual void fillChanged() {}
        // A stroke end solved the board; rating 2..4.
        virtual void solved(int /*rating*/) {}
    };

    ConnectDotsBoard();
    void setObserver(Observer* observer) { _observer = observer ? observer : &_silent; }
    void setGeometry(const Geometry& geometry) { _geometry = geometry; }
    const Geometry& geometry() const { return _geometry; }

    // A fresh board for the level: cells cleared, dots placed, counters zero.
    void load(const ConnectDotsLevel& level);
    // No level: every cell cleared, no colours.
    void clear();

    // Stroke start, move and end at a point in layer space.
    void strokeBegan(Point point, TouchKind kind);
    void strokeMoved(Point point, TouchKind kind);
    void strokeEnded();

    // Nothing while no move was made.
    void undo();
    void reset();

    // Every colour connected and every cell filled or a dot; never with no
    // colours.
    bool isSolved() const;
    // 4 with as many moves as colours, 3 with one more, else 2.
    int rating() const;

    Point cellCentre(int row, int column) const;
    // True when the point lies in the cell's box.
    bool cellContains(int row, int column, Point point) const;

    int boardSize() const { return _boardSize; }
    int colourCount() const { return _colourCount; }
    const cell& at(int row, int column) const { return cells[row][column]; }
    int moves() const { return _moves; }
    int activeColour() const { return _activeColour; }
    int heldColour() const { return _heldColour; }
    bool isConnected(int colour) const { return colour >= 1 && colour <= kMaxColours && connected[colour - 1]; }
    bool isCut(int colour) const { return colour >= 1 && colour <= kMaxColours && cutActive[colour - 1]; }
    int filledCells() const { return _filledCells; }
    // The fill in percent of the N x N board (0 with no board).
    float fillPercent() const;
    int lastRow() const { return _lastRow; }
    int lastCol() const { return _lastCol; }
    int lastDir() const { return _lastDir; }
    // The dot's cell as (column, row).
    path::Point dotCell(int colourIndex, int end) const { return dotCells[colourIndex][end]; }
    const path& pathOf(int colourIndex) const { return paths[colourIndex]; }

private:
    struct Snapshot {
        cell cells[kMaxSize][kMaxSize];
        int moves = 0, activeColour = 0, heldColour = -1;
        int connected[kMaxColours] = {};
    };

    bool dotContains(int colourIndex, int end, Point point) const;
    bool inBoard(int row, int column) const {
        return row >= 0 && column >= 0 && row < _boardSize && column < _boardSize;
    }
    void redraw(int row, int column) { _observer->cellChanged(row, column); }
    void takeSnapshot();
    void countMove() {
        ++_moves;
        _observer->movesChanged();
    }
    void recount();
    DotEnd dotAt(int row, int column) const;

    void startOnDot(int colourIndex, int end);
    void continuePath(int row, int column);
    void touchEmptySpace();
    // False when the step was dropped or only cut; the move then ends.
    bool enter(int row, int column, int direction);
    void diagonalStep(int row, int column);
    void cutPath(int row, int column);
    void backUp(int row, int column);
    void enterFree(int row, int column, int direction);
    void regrow();
    void restore(int row, int column);
    // The cell of `colour` with the greatest order below `order`; false if none.
    bool predecessor(int colour, int64_t order, int& row, int& column) const;
    // The end cap a cell gets when it follows a cell of shape `previous` by
    // a step in `direction`.
    static int capFacing(int previous, int direction);

    cell cells[kMaxSize][kMaxSize];
    path paths[kMaxColours];
    path::Point dotCells[kMaxColours][2] = {};
    int connected[kMaxColours] = {};
    int cutActive[kMaxColours] = {};
    path::Point cutPoint[kMaxColours] = {};
    int _colourCount = 0;
    int _boardSize = 0;

    int _activeColour = 0;
    int _heldColour = -1;
    int64_t strokeCounter = 0;
    int _lastRow = 0, _lastCol = 0, _lastDir = kNone;
    int justConnected = 0;
    DotEnd _startEnd, _reachedEnd;
    int _moves = 0;
    int _filledCells = 0;
    Snapshot _undo;

    Geometry _geometry;
    Observer _silent;
    Observer* _observer = &_silent;
};
