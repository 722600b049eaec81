// The puzzle's rules: what each cell holds, how a click slides a tile, strokes and the finish test.
//
// Nothing here calls Windows: the board window turns mouse input into calls of these methods and
// mirrors what they change through the BoardView it hands in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// What a cell shows: the identity of the picture object of its element, never the image. Tiles 1
// and 13 show one trees image and are still two occupants; so are the four transparent pictures.
using Occupant = int;
constexpr Occupant kEmpty = 0;  // img_blank's picture, shared by whichever cell is empty
constexpr Occupant kPlaceholder =
    16;  // img_placeholder's, under the moved double tile's right half
// 1..15: the picture of img_source(k), tile k.
constexpr Occupant kBall = 9;
constexpr Occupant kDoubleTile = 3;

constexpr int kCellCount = 15;  // 3 rows of 5 columns; column 5 is the hidden wall column
constexpr int kColumns = 5;
constexpr int kHoleCell = 7;

constexpr int16_t kKindSingle = 1;
constexpr int16_t kKindDoubleAnchor = 2;  // left cell of the double-width tile

constexpr int16_t kRankNone = 0;
constexpr int16_t kRankMaster = 36;
constexpr int16_t kRankPro = 40;
constexpr int16_t kRankAmateur = 41;
constexpr int16_t kMaxStrokes = 32767;

// What the rules ask of the window showing them.
class BoardView {
public:
    virtual ~BoardView() = default;
    // Element `cell` now shows occupant(cell).
    virtual void cellChanged(int cell) = 0;
    virtual void bringToFront(int cell) = 0;
    virtual void strokesChanged(const std::string& caption) = 0;
    // Opens the results window modally; returns when it has closed.
    virtual void showResults(int16_t rankCode) = 0;
};

// The one game state of the board window, grouped as its lifetime is: every field here is reset
// by InitNewGame.
class Board {
public:
    // The view is borrowed and must outlive the board.
    explicit Board(BoardView& view) : view_(&view) {}

    void InitNewGame();
    // Performs the move of the tile in cell `index`, if it has one.
    void SlidePiece(int16_t index);
    void CountMove();
    // Tests for a finished course and reports it.
    void GameWin();

    // The tile gesture: a hover on a cell starts it unless the cell is the empty place...
    bool startsGesture(int index) const { return occupant(index) != kEmpty; }
    // ...and a drop of element `dragged` on element `index` is a click when both are the same.
    void dropOn(int index, int dragged);

    // True when the ball is in the hole and every other tile is back at home (trees either way).
    bool finished() const;

    Occupant occupant(int cell) const { return cells_.at(cell); }
    int16_t cellKind(int cell) const { return kinds_.at(cell); }
    int16_t strokeCount() const { return strokeCount_; }
    int16_t rankCode() const { return rankCode_; }
    bool gameOver() const { return gameOver_; }

    // Puts a layout on the board as it stands, without any other change: for the search over
    // layouts and for tests that need a position in mid-game.
    using Layout = std::array<Occupant, kCellCount + 1>;  // index 0 unused
    using Kinds = std::array<int16_t, kCellCount + 1>;
    void setLayout(const Layout& cells, const Kinds& kinds);
    const Layout& layout() const { return cells_; }
    const Kinds& kinds() const { return kinds_; }
    void setStrokeCount(int16_t strokes) { strokeCount_ = strokes; }

private:
    void put(int cell, Occupant who);
    bool trySlideInto(int index, int target);

    BoardView* view_;
    Layout cells_{};
    Kinds kinds_{};
    int16_t strokeCount_ = 0;
    int16_t rankCode_ = kRankNone;
    bool gameOver_ = false;
};

}  // namespace game
