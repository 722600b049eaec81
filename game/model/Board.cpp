// The puzzle's rules; see Board.h.
#include "game/model/Board.h"

namespace game {

void Board::InitNewGame() {
    for (int k = 1; k <= kCellCount; ++k) put(k, k);
    put(kHoleCell, kEmpty);
    kinds_.fill(kKindSingle);
    kinds_[kDoubleTile] = kKindDoubleAnchor;
    // The 160-pixel tile 3 must lie over cell 4, which holds the transparent tile 4.
    view_->bringToFront(kDoubleTile);
    rankCode_ = kRankNone;
    strokeCount_ = 0;
    view_->strokesChanged("0");
    gameOver_ = false;
}

void Board::put(int cell, Occupant who) {
    cells_.at(cell) = who;
    view_->cellChanged(cell);
}

bool Board::trySlideInto(int index, int target) {
    if (cells_[target] != kEmpty) return false;
    put(target, cells_[index]);
    put(index, kEmpty);
    kinds_[target] = kKindSingle;
    kinds_[index] = kKindSingle;
    CountMove();
    return true;
}

void Board::SlidePiece(int16_t index) {
    // Only the window calls this, with an element index; anything else has no tile to move.
    if (index < 1 || index > kCellCount) return;

    if (kinds_[index] == kKindSingle) {
        // The wall column is never empty, so ±1 never carries a tile into the next row. Right is
        // bounded only so that a click on the last wall cell cannot read past the board.
        if (index + 1 <= kCellCount && trySlideInto(index, index + 1)) return;
        if (index >= 2 && trySlideInto(index, index - 1)) return;
        if (index >= 6 && trySlideInto(index, index - kColumns)) return;
        if (index + kColumns <= 14 && trySlideInto(index, index + kColumns)) return;
        return;
    }
    if (kinds_[index] != kKindDoubleAnchor) return;

    // The double tile moves only sideways along row 1, one cell per stroke; the cell under its
    // right half takes the placeholder, which is not the empty place, so nothing slides into it.
    if (index == 3 && cells_[2] == kEmpty) {
        put(4, kEmpty);
        put(2, kDoubleTile);
        kinds_[2] = kKindDoubleAnchor;
        view_->bringToFront(2);
        put(3, kPlaceholder);
        kinds_[3] = kKindSingle;
    } else if (index == 2 && cells_[1] == kEmpty) {
        put(3, kEmpty);
        put(1, kDoubleTile);
        kinds_[1] = kKindDoubleAnchor;
        view_->bringToFront(1);
        put(2, kPlaceholder);
        kinds_[2] = kKindSingle;
    } else if (index == 1 && cells_[3] == kEmpty) {
        put(2, kDoubleTile);
        kinds_[2] = kKindDoubleAnchor;
        view_->bringToFront(2);
        put(1, kEmpty);
        kinds_[1] = kKindSingle;
        put(3, kPlaceholder);
        kinds_[3] = kKindSingle;
    } else if (index == 2 && cells_[4] == kEmpty) {
        put(3, kDoubleTile);
        kinds_[3] = kKindDoubleAnchor;
        view_->bringToFront(3);
        put(2, kEmpty);
        kinds_[2] = kKindSingle;
        put(4, kPlaceholder);
        kinds_[4] = kKindSingle;
    } else {
        return;
    }
    CountMove();
}

void Board::CountMove() {
    // The counter is a 16-bit signed number: it stays at its limit rather than wrapping negative.
    if (strokeCount_ < kMaxStrokes) ++strokeCount_;
    view_->strokesChanged(std::to_string(strokeCount_));
}

bool Board::finished() const {
    const auto& c = cells_;
    if (c[kHoleCell] != kBall) return false;
    // The two trees tiles look alike, so either may stand in either trees cell.
    return (c[1] == 1 || c[1] == 13) && c[2] == 2 && c[3] == 3 && c[6] == 6 && c[7] == 9 &&
           c[8] == 8 && c[11] == 11 && c[12] == 12 && c[14] == 14 && (c[13] == 13 || c[13] == 1);
}

void Board::GameWin() {
    if (!finished()) return;
    // A finish in fewer strokes than the course's par is not reported: play goes on.
    if (strokeCount_ < kRankMaster) return;
    if (strokeCount_ == kRankMaster) {
        rankCode_ = kRankMaster;
    } else if (strokeCount_ <= kRankPro) {
        rankCode_ = kRankPro;
    } else {
        rankCode_ = kRankAmateur;
    }
    view_->showResults(rankCode_);
    gameOver_ = true;
}

void Board::dropOn(int index, int dragged) {
    if (gameOver_) return;
    if (index < 1 || index > kCellCount) return;
    if (cells_[index] == kEmpty || dragged != index) return;
    SlidePiece(static_cast<int16_t>(index));
    // The finish test runs after every click, whether or not a tile moved.
    GameWin();
}

void Board::setLayout(const Layout& cells, const Kinds& kinds) {
    cells_ = cells;
    kinds_ = kinds;
    for (int k = 1; k <= kCellCount; ++k) view_->cellChanged(k);
}

}  // namespace game
