// Shared pieces of the board-rule tests: a view that records what the rules asked of it, and
// layouts built from a short description.
#pragma once

#include "game/model/Board.h"

#include <string>
#include <vector>

namespace game::test {

class RecordingView : public BoardView {
public:
    void cellChanged(int) override {}
    void bringToFront(int cell) override { fronts.push_back(cell); }
    void strokesChanged(const std::string& caption) override { captions.push_back(caption); }
    void showResults(int16_t rankCode) override {
        reports.push_back(rankCode);
        if (board) gameOverWhileShown = board->gameOver();
    }

    const Board* board = nullptr;
    std::vector<int> fronts;
    std::vector<std::string> captions;
    std::vector<int16_t> reports;
    bool gameOverWhileShown = false;
};

// The start layout as a table of occupants, index 0 unused.
inline Board::Layout startLayout() {
    return {0, 1, 2, 3, 4, 5, 6, kEmpty, 8, 9, 10, 11, 12, 13, 14, 15};
}

// The finished layout: the trees tiles swapped, the ball in the hole, cell 9 empty.
inline Board::Layout finishedLayout() {
    return {0, 13, 2, 3, kPlaceholder, 5, 6, 9, 8, kEmpty, 10, 11, 12, 1, 14, 15};
}

inline Board::Kinds kindsWithAnchor(int anchor) {
    Board::Kinds kinds;
    kinds.fill(kKindSingle);
    kinds[anchor] = kKindDoubleAnchor;
    return kinds;
}

// A legal-looking layout with the double tile anchored at `anchor`, the placeholder to its
// right, the empty place at `empty` and the other single tiles in cell order.
inline Board::Layout layoutWith(int anchor, int empty) {
    Board::Layout cells{};
    cells[5] = 5;
    cells[10] = 10;
    cells[15] = 15;
    cells[anchor] = kDoubleTile;
    cells[anchor + 1] = kPlaceholder;
    cells[empty] = kEmpty;
    const Occupant singles[] = {1, 2, 6, 8, 9, 11, 12, 13, 14};
    int next = 0;
    for (int cell = 1; cell <= 14; ++cell) {
        if (cell == 5 || cell == 10 || cell == anchor || cell == anchor + 1 || cell == empty)
            continue;
        cells[cell] = singles[next++];
    }
    return cells;
}

}  // namespace game::test
