/*
 * Keeps the puzzle's grid and turns a drag into pipes: strokeBegan picks or resumes a colour,
 * strokeMoved passes neighbouring cells to enter, and strokeEnded settles the result and tests for
 * a solution. A path is not stored as a list; it is the cells of one colour sorted by their order
 * value, taken from the growing strokeCounter. Crossing another path only lends its tail to the
 * stroke: cutPath saves it, regrow gives it back as the stroke withdraws, and strokeEnded makes
 * what is still cut permanent. Colours are numbered from 1 in cells and from 0 in arrays. The
 * observer is called without a null check, so it must be set before the first stroke.
 */
#include "minigames/board/ConnectDotsBoard.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Marks a cell without a pipe piece, including a start dot that its path has not left yet. Shape 0
// is a real piece, so it cannot serve as the empty value.
constexpr int kNoShape = -1;

// The row difference is tested first, so a diagonal pair reads as vertical: (2,2) to (3,3) gives
// kDown. Two equal cells fall through to kRight, so callers pass distinct cells.
int stepDirection(int r0, int c0, int r1, int c1) {
    if (r1 > r0) return ConnectDotsBoard::kDown;
    if (r1 < r0) return ConnectDotsBoard::kUp;
    if (c1 < c0) return ConnectDotsBoard::kLeft;
    return ConnectDotsBoard::kRight;
}

// The cap joins the side the path came from.
int entryCap(int direction) {
    // A cap has one open side: 6 joins the cell above, 7 the right, 8 the cell below and 9 the
    // left. A step to the right comes from the left, hence 9.
    switch (direction) {
        case ConnectDotsBoard::kRight: return 9;
        case ConnectDotsBoard::kLeft: return 7;
        case ConnectDotsBoard::kUp: return 8;
        case ConnectDotsBoard::kDown: return 6;
        default: return kNoShape;
    }
}

// A dot cell the path leaves joins the side it leaves by.
int exitCap(int direction) {
    // These are the entry caps of the opposite direction: leaving to the right opens the right
    // side, which is cap 7.
    switch (direction) {
        case ConnectDotsBoard::kRight: return 7;
        case ConnectDotsBoard::kLeft: return 9;
        case ConnectDotsBoard::kUp: return 6;
        case ConnectDotsBoard::kDown: return 8;
        default: return kNoShape;
    }
}

// The cell a turning path leaves; -1 when the path does not turn.
int corner(int from, int to) {
    using B = ConnectDotsBoard;
    // Each corner piece serves two turns, as a path may run through it either way. Up then right
    // and left then down both join the lower and right sides, piece 2. A reversal has no corner
    // and ends in kNoShape.
    if (from == B::kUp && to == B::kRight) return 2;
    if (from == B::kUp && to == B::kLeft) return 3;
    if (from == B::kDown && to == B::kRight) return 5;
    if (from == B::kDown && to == B::kLeft) return 4;
    if (from == B::kRight && to == B::kUp) return 4;
    if (from == B::kRight && to == B::kDown) return 3;
    if (from == B::kLeft && to == B::kDown) return 2;
    if (from == B::kLeft && to == B::kUp) return 5;
    return kNoShape;
}

bool isCap(int shape) { return shape >= 6 && shape <= 9; }
// Caps 6 and 8 open vertically and become the vertical piece 0; caps 7 and 9 open sideways and
// become the horizontal piece 1.
int straightOf(int cap) { return cap == 6 || cap == 8 ? 0 : 1; }

}  // namespace

ConnectDotsBoard::ConnectDotsBoard() = default;

// Gives the cap for a cell that has become the path's end, from the shape of the cell before it
// and the step between them. A straight or corner has two open sides, so the direction chooses; a
// cap has one, which settles the answer alone. For example, previous 2 opens down and right: a
// step right gives 9, otherwise 6.
int ConnectDotsBoard::capFacing(int previous, int direction) {
    switch (previous) {
        case 0: return direction == kUp ? 8 : 6;
        case 1: return direction == kRight ? 9 : 7;
        case 2: return direction == kRight ? 9 : 6;
        case 3: return direction == kLeft ? 7 : 6;
        case 4: return direction == kUp ? 8 : 7;
        case 5: return direction == kUp ? 8 : 9;
        case 6: return 8;
        case 7: return 9;
        case 8: return 6;
        case 9: return 7;
        default: return kNoShape;
    }
}

// Empties the board without telling the observer, so the caller must refresh the view. The two
// empty markers differ: _activeColour uses 0 and _heldColour uses -1.
void ConnectDotsBoard::clear() {
    for (auto& row : cells)
        for (cell& c : row) {
            c.occupied = 0;
            c.colour = 0;
            c.shape = kNoShape;
            c.dot = 0;
        }
    for (int i = 0; i < kMaxColours; ++i) {
        connected[i] = 0;
        cutActive[i] = 0;
        paths[i].count = 0;
    }
    _boardSize = 0;
    _colourCount = 0;
    _activeColour = 0;
    _heldColour = -1;
    strokeCounter = 0;
    justConnected = 0;
    _startEnd = _reachedEnd = DotEnd{};
    _moves = 0;
    _filledCells = 0;
    _lastRow = _lastCol = 0;
    _lastDir = kNone;
}

void ConnectDotsBoard::load(const ConnectDotsLevel& level) {
    clear();
    // Size and colour count are clamped to the fixed arrays before they drive a loop. The size
    // must also be set before inBoard is asked about the dots below.
    _boardSize = std::clamp(level.boardSize, 0, kMaxSize);
    const int k = std::clamp(level.colourCount, 0, kMaxColours);
    for (int i = 0; i < k; ++i) {
        paths[i] = level.paths[i];
        for (int end = 0; end < 2; ++end) {
            dotCells[i][end] = level.dots[i][end];
            // In a dot's point y is the row and x the column. A dot outside the board stays in
            // dotCells but marks no cell.
            const int row = static_cast<int>(level.dots[i][end].y);
            const int column = static_cast<int>(level.dots[i][end].x);
            if (inBoard(row, column)) cells[row][column].dot = i + 1;
        }
    }
    _colourCount = k;
}

// Rows count downwards while y grows upwards, so the row offset is subtracted: row 0 has the
// highest y.
ConnectDotsBoard::Point ConnectDotsBoard::cellCentre(int row, int column) const {
    return {_geometry.firstCentre.x + _geometry.step * column, _geometry.firstCentre.y - _geometry.step * row};
}

namespace {
// All four edges are inclusive, so a point on a shared border can lie in two neighbouring boxes.
bool boxContains(ConnectDotsBoard::Point centre, float width, float height, ConnectDotsBoard::Point p) {
    return p.x >= centre.x - width / 2 && p.x <= centre.x + width / 2 && p.y >= centre.y - height / 2 &&
           p.y <= centre.y + height / 2;
}
}  // namespace

bool ConnectDotsBoard::cellContains(int row, int column, Point point) const {
    return boxContains(cellCentre(row, column), _geometry.cellBoxWidth, _geometry.cellBoxHeight, point);
}

bool ConnectDotsBoard::dotContains(int colourIndex, int end, Point point) const {
    const path::Point d = dotCells[colourIndex][end];
    return boxContains(cellCentre(static_cast<int>(d.y), static_cast<int>(d.x)), _geometry.dotBoxWidth,
                       _geometry.dotBoxHeight, point);
}

// Returns a zero-based colour index with end 0 or 1, or a default DotEnd when no dot is there;
// callers test valid() before using it.
ConnectDotsBoard::DotEnd ConnectDotsBoard::dotAt(int row, int column) const {
    for (int i = 0; i < _colourCount; ++i)
        for (int end = 0; end < 2; ++end)
            if (static_cast<int>(dotCells[i][end].y) == row && static_cast<int>(dotCells[i][end].x) == column)
                return DotEnd{i, end};
    return DotEnd{};
}

float ConnectDotsBoard::fillPercent() const {
    // An empty board would divide by zero. Otherwise 10 filled cells on a 5 by 5 board give 40.
    if (_boardSize == 0) return 0;
    return static_cast<float>(_filledCells) / static_cast<float>(_boardSize * _boardSize) * 100.0f;
}

void ConnectDotsBoard::recount() {
    int filled = 0;
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) filled += cells[r][c].occupied != 0;
    _filledCells = filled;
    _observer->fillChanged();
}

// Holds a single step back, so each call overwrites the last one. It must run before the stroke
// changes anything, the move count included, or undo would return to a half-changed board.
void ConnectDotsBoard::takeSnapshot() {
    std::copy(&cells[0][0], &cells[0][0] + kMaxSize * kMaxSize, &_undo.cells[0][0]);
    _undo.moves = _moves;
    _undo.activeColour = _activeColour;
    _undo.heldColour = _heldColour;
    std::copy(std::begin(connected), std::end(connected), std::begin(_undo.connected));
}

// Finds the cell just before a given order on the path: the largest order still below it. Gaps do
// not matter, so with orders 3, 4 and 9 the predecessor of 9 is the cell with 4. On failure row
// and column are left untouched.
bool ConnectDotsBoard::predecessor(int colour, int64_t order, int& row, int& column) const {
    bool found = false;
    int64_t best = 0;
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            const cell& x = cells[r][c];
            if (x.colour == colour && x.order < order && (!found || x.order > best)) {
                found = true;
                best = x.order;
                row = r;
                column = c;
            }
        }
    return found;
}

// ---- stroke start ----

void ConnectDotsBoard::strokeBegan(Point point, TouchKind) {
    bool handled = false;
    for (int i = 0; i < _colourCount && !handled; ++i)
        for (int end = 0; end < 2 && !handled; ++end) {
            if (!dotContains(i, end, point)) continue;
            handled = true;
            // Dot and cell boxes have separate sizes, so a touch can hit a dot's box and a
            // neighbouring cell at once. A cell without a dot then wins, and the touch does not
            // start a path.
            bool overFreeCell = false;
            for (int r = 0; r < _boardSize && !overFreeCell; ++r)
                for (int c = 0; c < _boardSize; ++c)
                    if (cells[r][c].dot == 0 && cellContains(r, c, point)) {
                        overFreeCell = true;
                        break;
                    }
            if (overFreeCell)
                touchEmptySpace();
            else
                startOnDot(i, end);
        }
    if (!handled) {
        int row = -1, column = -1;
        for (int r = 0; r < _boardSize && row < 0; ++r)
            for (int c = 0; c < _boardSize; ++c)
                if (cells[r][c].occupied && cellContains(r, c, point)) {
                    row = r;
                    column = c;
                    break;
                }
        if (row >= 0 && cells[row][column].dot == 0)
            continuePath(row, column);
        else
            touchEmptySpace();
    }
    recount();
}

// Starts the colour afresh from this dot, even if the path was drawn from the other end. The dot
// takes the next order and no shape; enterFree gives it an exit cap once the path leaves.
void ConnectDotsBoard::startOnDot(int i, int end) {
    takeSnapshot();
    _observer->undoAvailable(true);
    _startEnd = DotEnd{i, end};
    _observer->dotScaled(_startEnd, true);
    connected[i] = 0;
    const int colour = i + 1;
    // Taking up the held colour again continues the same move and is not counted. Neither is
    // restarting the active colour.
    if (colour == _heldColour)
        _heldColour = -1;
    else if (colour != _activeColour || _activeColour == 0)
        countMove();

    const int row = static_cast<int>(dotCells[i][end].y);
    const int column = static_cast<int>(dotCells[i][end].x);
    cell& d = cells[row][column];
    d.occupied = 1;
    d.colour = colour;
    d.order = ++strokeCounter;
    d.shape = kNoShape;
    redraw(row, column);
    _activeColour = colour;
    _lastRow = row;
    _lastCol = column;
    _lastDir = kNone;

    // The colour's old path goes, its other dot included.
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            if (r == row && c == column) continue;
            cell& x = cells[r][c];
            if (x.colour != colour) continue;
            x.occupied = 0;
            x.colour = 0;
            x.shape = 0;
            redraw(r, c);
        }
}

// Resumes a path from a touched cell inside it and drops what lies beyond. With orders 5 to 9 and
// a touch on 7, cells 8 and 9 are cleared and 7 becomes the end.
void ConnectDotsBoard::continuePath(int row, int column) {
    takeSnapshot();
    _lastRow = row;
    _lastCol = column;
    const int o = cells[row][column].colour;
    const int64_t t = cells[row][column].order;

    // The path's start dot is its dot cell entered first.
    int startRow = -1, startColumn = -1;
    int64_t lowest = 0;
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            const cell& x = cells[r][c];
            // A connected path occupies both its dots, so the lower order tells the start from the
            // end.
            if (x.occupied && x.shape != kNoShape && x.colour != 0 && x.dot == o &&
                (startRow < 0 || x.order < lowest)) {
                startRow = r;
                startColumn = c;
                lowest = x.order;
            }
        }
    if (startRow >= 0) {
        const DotEnd start = dotAt(startRow, startColumn);
        if (start.valid()) {
            _startEnd = start;
            _observer->dotScaled(start, true);
        }
    }
    _observer->undoAvailable(true);
    // A move is counted only if some colour is held and this one is neither held nor active. The
    // test must come before the next two lines overwrite both values.
    if (o != _activeColour && _heldColour != -1 && o != _heldColour) countMove();
    _heldColour = -1;
    _activeColour = o;
    if (o >= 1 && o <= kMaxColours) connected[o - 1] = 0;

    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            cell& x = cells[r][c];
            if (x.colour != o || x.order <= t) continue;
            x.occupied = 0;
            x.colour = 0;
            x.order = 0;
            redraw(r, c);
        }

    int pr = 0, pc = 0;
    // The touched cell may have been a straight or a corner; as the new end it needs a cap open
    // towards its predecessor. The step is kept in _lastDir so that the next one can be recognised
    // as a turn.
    if (predecessor(o, t, pr, pc)) {
        const int direction = stepDirection(pr, pc, row, column);
        const int cap = capFacing(cells[pr][pc].shape, direction);
        if (cap != kNoShape) cells[row][column].shape = cap;
        redraw(row, column);
        _lastDir = direction;
    }
}

// Parks the active colour as held, and strokeMoved ignores moves while _activeColour is 0. If a
// colour is already held, nothing changes.
void ConnectDotsBoard::touchEmptySpace() {
    if (_heldColour == -1) {
        _heldColour = _activeColour;
        _activeColour = 0;
    }
}

// ---- stroke move ----

void ConnectDotsBoard::strokeMoved(Point point, TouchKind kind) {
    if (_activeColour == 0 || _boardSize == 0) return;
    const Point first = cellCentre(0, 0);
    const Point last = cellCentre(_boardSize - 1, _boardSize - 1);
    // The point is held between the centres of the corner cells, so a finger outside the board
    // still draws along its edge. For y the last row gives the lower bound.
    point.x = std::clamp(point.x, first.x, last.x);
    point.y = std::clamp(point.y, last.y, first.y);

    if (!cellContains(_lastRow, _lastCol, point)) {
        for (int r = 0; r < _boardSize; ++r)
            for (int c = 0; c < _boardSize; ++c) {
                // Only cells within one row and one column of the path's end qualify. enter moves
                // _lastRow and _lastCol, so later cells in this scan are measured from the new
                // end.
                if (!cellContains(r, c, point) || std::abs(r - _lastRow) > 1 || std::abs(c - _lastCol) > 1)
                    continue;
                if (r == _lastRow && c == _lastCol) continue;
                const int direction = stepDirection(_lastRow, _lastCol, r, c);
                // The first step away from a dot sets its own direction, so it never counts as a
                // turn.
                if (_lastDir == kNone) _lastDir = direction;
                if (r != _lastRow && c != _lastCol) {
                    // Only a Real touch is split into two straight steps. diagonalStep calls back
                    // with Diag, which keeps the two methods from calling each other endlessly.
                    if (kind == TouchKind::Real) {
                        diagonalStep(r, c);
                        recount();
                        return;
                    }
                }
                if (!enter(r, c, direction)) return;
            }
    }
    recount();
}

// Decides what a step onto a neighbour means: blocked, cutting another path, backing up on its
// own, or growing. False stops the scan in strokeMoved and skips its recount.
bool ConnectDotsBoard::enter(int row, int column, int direction) {
    const int a = _activeColour;
    if (a == 0) return false;
    cell& e = cells[row][column];
    cell& l = cells[_lastRow][_lastCol];
    if (e.dot != 0 && e.dot != a) {
        if (l.shape == kNoShape) {
            _lastDir = kNone;
            redraw(_lastRow, _lastCol);
        }
        return false;
    }
    // Once both dots are joined the path cannot grow into other cells; the stroke can only go back
    // over its own colour.
    if (connected[a - 1] && e.colour != a) return false;

    if (e.occupied) {
        if (e.colour != a) {
            // The cut only frees the cell, and a later move enters it. Returning before regrow
            // matters: with none of the cut cells taken by the stroke yet, regrow would restore
            // the path at once.
            cutPath(row, column);
            return false;
        }
        backUp(row, column);
    } else {
        if (e.dot == a) {
            connected[a - 1] = 1;
            justConnected = 1;
            _heldColour = a;
            const DotEnd reached = dotAt(row, column);
            if (reached.valid()) {
                _reachedEnd = reached;
                _observer->dotScaled(reached, true);
            }
            _observer->colourConnected(a);
        }
        if (!l.occupied) return true;  // nothing entered; the fill is still recounted
        enterFree(row, column, direction);
    }
    regrow();
    return true;
}

// Vacates the crossed path from the hit cell to its end and saves each piece. With orders 3 to 6
// and a hit on 5, cells 5 and 6 go and 3 and 4 stay. The connected flag is left alone, so a path
// that grows back fully is still connected.
void ConnectDotsBoard::cutPath(int row, int column) {
    const int p = cells[row][column].colour;
    if (p < 1 || p > kMaxColours) return;
    const int64_t q = cells[row][column].order;
    if (!cutActive[p - 1]) {
        cutActive[p - 1] = 1;
        cutPoint[p - 1] = {static_cast<float>(column), static_cast<float>(row)};
    }
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            cell& x = cells[r][c];
            if (x.colour != p || x.order < q || x.cut) continue;
            const cell& at = cells[static_cast<int>(cutPoint[p - 1].y)][static_cast<int>(cutPoint[p - 1].x)];
            if (x.order < at.order) cutPoint[p - 1] = {static_cast<float>(c), static_cast<float>(r)};
            x.savedOrder = x.order;
            x.savedShape = x.shape;
            x.savedColour = p;
            x.occupied = 0;
            x.order = 0;
            x.shape = kNoShape;
            x.cut = 1;
            redraw(r, c);
        }
}

// The stroke has returned to a cell of its own path, so everything after that cell is withdrawn.
// With orders 10 to 13, stepping back onto 11 frees 12 and 13; the next cell entered gets a higher
// order than any before, which keeps the sequence valid.
void ConnectDotsBoard::backUp(int row, int column) {
    const int a = _activeColour;
    cell& e = cells[row][column];
    if (connected[a - 1]) {
        connected[a - 1] = 0;
        justConnected = 0;
        if (_reachedEnd.valid()) _observer->dotScaled(_reachedEnd, false);
    }
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            cell& x = cells[r][c];
            if (x.colour != a || x.order <= e.order) continue;
            x.occupied = 0;
            x.order = 0;
            x.shape = kNoShape;
            redraw(r, c);
        }
    if (e.dot) {
        e.shape = kNoShape;
        redraw(row, column);
    }
    int pr = 0, pc = 0;
    int direction = kNone;
    // Withdrawn cells keep their colour with order 0, so for the start dot the search can return
    // one of them. The occupied test rejects it, and the dot stays without a shape or direction.
    if (predecessor(a, e.order, pr, pc) && cells[pr][pc].occupied) {
        direction = stepDirection(pr, pc, row, column);
        const int cap = capFacing(cells[pr][pc].shape, direction);
        if (cap != kNoShape) e.shape = cap;
        redraw(row, column);
    }
    _lastRow = row;
    _lastCol = column;
    _lastDir = e.shape == kNoShape ? kNone : direction;
}

// Extends the path into a free cell and reshapes the cell it leaves. Moving right and then up
// turns the old end from cap 9 into corner 4; moving right again makes it straight piece 1. Dots
// keep their cap. _lastDir is still the previous step here, so it must not be updated before the
// corner is chosen.
void ConnectDotsBoard::enterFree(int row, int column, int direction) {
    cell& e = cells[row][column];
    cell& l = cells[_lastRow][_lastCol];
    if (l.dot && l.shape == kNoShape) l.shape = exitCap(direction);
    e.shape = entryCap(direction);
    if (direction != _lastDir && !l.dot) {
        const int turn = corner(_lastDir, direction);
        if (turn != kNoShape) l.shape = turn;
    }
    if (isCap(l.shape) && !l.dot) l.shape = straightOf(l.shape);
    redraw(_lastRow, _lastCol);
    _lastDir = direction;
    e.occupied = 1;
    e.colour = _activeColour;
    e.order = ++strokeCounter;
    redraw(row, column);
    // The saved fields of a cut cell still describe the path it was taken from, and regrow needs
    // them if the stroke withdraws.
    if (!e.cut) {
        e.savedColour = _activeColour;
        e.savedOrder = e.order;
    }
    _lastRow = row;
    _lastCol = column;
}

// The old order comes back with the piece, so the cell returns to its former place in the path.
void ConnectDotsBoard::restore(int row, int column) {
    cell& x = cells[row][column];
    x.occupied = 1;
    x.colour = x.savedColour;
    x.shape = x.savedShape;
    x.order = x.savedOrder;
    x.cut = 0;
    redraw(row, column);
}

// Runs after each successful entry or withdrawal. For a cut colour it finds the lowest saved order
// the stroke still covers and restores the free cells before it. If the stroke covered saved
// orders 4 and 7 and leaves 4, then 4 to 6 return and 7 onwards stays cut.
void ConnectDotsBoard::regrow() {
    for (int p = 1; p <= _colourCount; ++p) {
        if (!cutActive[p - 1]) continue;
        bool found = false;
        int64_t lowest = 0;
        for (int r = 0; r < _boardSize; ++r)
            for (int c = 0; c < _boardSize; ++c) {
                const cell& x = cells[r][c];
                if (x.cut && x.savedColour == p && x.occupied && (!found || x.savedOrder < lowest)) {
                    found = true;
                    lowest = x.savedOrder;
                    cutPoint[p - 1] = {static_cast<float>(c), static_cast<float>(r)};
                }
            }
        const cell& at = cells[static_cast<int>(cutPoint[p - 1].y)][static_cast<int>(cutPoint[p - 1].x)];
        // The stroke no longer covers any part of this path, so the whole tail returns and the cut
        // is closed.
        if (!found && !at.occupied) {
            for (int r = 0; r < _boardSize; ++r)
                for (int c = 0; c < _boardSize; ++c)
                    if (cells[r][c].cut && cells[r][c].savedColour == p) restore(r, c);
            cutActive[p - 1] = 0;
            continue;
        }
        // The stroke withdrew below the cut point: the path grows back to it.
        const int64_t limit = at.savedOrder;
        for (int r = 0; r < _boardSize; ++r)
            for (int c = 0; c < _boardSize; ++c) {
                const cell& x = cells[r][c];
                if (x.cut && x.savedColour == p && !x.occupied && x.savedOrder <= limit) restore(r, c);
            }
    }
}

// Replaces a diagonal move by a step through one of the two cells between. From (2,2) to (3,3)
// these are (2,3) and (3,2). A free cell without a dot in the old row is preferred, then the other
// cell if it has no dot, then an occupied one in the old row. If both hold dots nothing happens.
// The diagonal cell itself waits for a later move.
void ConnectDotsBoard::diagonalStep(int row, int column) {
    if (cells[_lastRow][_lastCol].dot) _lastDir = kNone;
    const int r1 = _lastRow, c1 = column;  // X1: the old row
    const int r2 = row, c2 = _lastCol;     // X2: the old column
    int throughRow, throughColumn;
    if (!cells[r1][c1].dot && !cells[r1][c1].occupied) {
        throughRow = r1;
        throughColumn = c1;
    } else if (!cells[r2][c2].dot) {
        throughRow = r2;
        throughColumn = c2;
    } else if (!cells[r1][c1].dot) {
        throughRow = r1;
        throughColumn = c1;
    } else {
        return;
    }
    // Twice: the first run may only cut the cell, the second enters it.
    const Point centre = cellCentre(throughRow, throughColumn);
    strokeMoved(centre, TouchKind::Diag);
    // If the first call already entered the cell, the point now lies inside the path's end and
    // this call merely recounts.
    strokeMoved(centre, TouchKind::Diag);
}

// ---- stroke end ----

void ConnectDotsBoard::strokeEnded() {
    // A finished colour stops being active but stays held, since enter stored it in _heldColour.
    // Touching its dot again therefore costs no move.
    if (justConnected) {
        justConnected = 0;
        _activeColour = 0;
    }
    if (_startEnd.valid()) _observer->dotScaled(_startEnd, false);
    if (_reachedEnd.valid()) _observer->dotScaled(_reachedEnd, false);
    _startEnd = _reachedEnd = DotEnd{};
    for (int i = 0; i < _colourCount; ++i) cutActive[i] = 0;
    recount();
    for (int r = 0; r < kMaxSize; ++r)
        for (int c = 0; c < kMaxSize; ++c) {
            cell& x = cells[r][c];
            if (!x.cut) continue;
            // A path still cut when the finger lifts has lost its tail for good, so its colour is
            // no longer connected. This must precede isSolved, because cutPath leaves the flag
            // set.
            if (x.savedColour >= 1 && x.savedColour <= kMaxColours) connected[x.savedColour - 1] = 0;
            x.cut = 0;
        }
    if (isSolved()) _observer->solved(rating());
}

// Solved needs each colour connected and the board full, though an unoccupied dot cell is not held
// against it. A board without colours is never solved.
bool ConnectDotsBoard::isSolved() const {
    if (_colourCount == 0) return false;
    for (int i = 0; i < _colourCount; ++i)
        if (!connected[i]) return false;
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            if (cells[r][c].occupied) continue;
            bool isDot = false;
            for (int i = 0; i < _colourCount && !isDot; ++i)
                for (int end = 0; end < 2; ++end)
                    if (static_cast<int>(dotCells[i][end].y) == r && static_cast<int>(dotCells[i][end].x) == c)
                        isDot = true;
            if (!isDot) return false;
        }
    return true;
}

// With 5 colours, 5 moves give 4, 6 moves give 3 and 7 or more give 2. Fewer moves than colours
// also give 3, as only an exact match earns 4.
int ConnectDotsBoard::rating() const {
    if (_moves == _colourCount) return 4;
    if (_moves <= _colourCount + 1) return 3;
    return 2;
}

// ---- undo and reset ----

void ConnectDotsBoard::undo() {
    if (_moves == 0) return;
    _activeColour = _undo.activeColour;
    _moves = _undo.moves;
    _observer->movesChanged();
    _heldColour = _undo.heldColour;
    std::copy(std::begin(_undo.connected), std::end(_undo.connected), std::begin(connected));
    // strokeCounter is not wound back, so cells drawn after an undo still get higher orders than
    // the restored ones.
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            cells[r][c] = _undo.cells[r][c];
            redraw(r, c);
        }
    _observer->undoAvailable(false);
}

// Clears the drawn paths but keeps the level and its dots. Orders are zeroed because strokeCounter
// restarts from 0 and old values would outrank new ones. With _moves at 0, undo does nothing until
// another move is counted.
void ConnectDotsBoard::reset() {
    if (_moves == 0) return;
    for (int r = 0; r < _boardSize; ++r)
        for (int c = 0; c < _boardSize; ++c) {
            cell& x = cells[r][c];
            x.occupied = 0;
            x.order = 0;
            x.shape = kNoShape;
            redraw(r, c);
        }
    strokeCounter = 0;
    _moves = 0;
    _filledCells = 0;
    std::fill(std::begin(connected), std::end(connected), 0);
    _activeColour = 0;
    _heldColour = -1;
    _observer->fillChanged();
    _observer->movesChanged();
}
