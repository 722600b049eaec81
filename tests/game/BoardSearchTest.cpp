// A breadth-first search over every layout the move rules can reach from the start: the course
// can be finished in no fewer than 28 strokes, and only ever with the two trees tiles swapped.
#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace game::test {
namespace {

class SilentView : public BoardView {
public:
    void cellChanged(int) override {}
    void bringToFront(int) override {}
    void strokesChanged(const std::string&) override {}
    void showResults(int16_t) override {}
};

constexpr int kPlayCells[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14};

// A layout packed into 5 bits per playing cell; walls and kinds follow from it.
uint64_t pack(const Board::Layout& cells) {
    uint64_t packed = 0;
    for (int cell : kPlayCells) packed = packed << 5 | static_cast<uint64_t>(cells[cell]);
    return packed;
}

void unpack(uint64_t packed, Board::Layout& cells, Board::Kinds& kinds) {
    cells.fill(0);
    for (int i = 11; i >= 0; --i) {
        cells[kPlayCells[i]] = static_cast<Occupant>(packed & 31);
        packed >>= 5;
    }
    cells[5] = 5;
    cells[10] = 10;
    cells[15] = 15;
    kinds.fill(kKindSingle);
    for (int cell = 1; cell <= 3; ++cell) {
        if (cells[cell] == kDoubleTile) kinds[cell] = kKindDoubleAnchor;
    }
}

// A dense number for a reachable layout: where the double tile stands, whether its right half
// still covers tile 4, and the order of the other ten occupants (a permutation rank).
class LayoutIndex {
public:
    static constexpr uint32_t kPermutations = 3628800;  // 10!
    static constexpr uint32_t kSize = 3 * 2 * kPermutations;

    static uint32_t of(const Board::Layout& cells) {
        int anchor = 1;
        while (cells[anchor] != kDoubleTile) ++anchor;
        const bool tile4 = cells[anchor + 1] == 4;
        int order[10];
        int n = 0;
        for (int cell : kPlayCells) {
            if (cell == anchor || cell == anchor + 1) continue;
            order[n++] = code(cells[cell]);
        }
        uint32_t rank = 0;
        for (int i = 0; i < 10; ++i) {
            int smaller = 0;
            for (int j = i + 1; j < 10; ++j) smaller += order[j] < order[i];
            rank = rank * (10 - i) + smaller;
        }
        return ((anchor - 1) * 2 + (tile4 ? 1 : 0)) * kPermutations + rank;
    }

private:
    static int code(Occupant who) {
        switch (who) {
        case kEmpty: return 0;
        case 1: return 1;
        case 2: return 2;
        case 6: return 3;
        case 8: return 4;
        case 9: return 5;
        case 11: return 6;
        case 12: return 7;
        case 13: return 8;
        default: return 9;  // 14
        }
    }
};

TEST(BoardSearch, FewestStrokesToFinishAre28AndTreesAreAlwaysSwapped) {
    SilentView view;
    Board board(view);
    board.InitNewGame();

    std::vector<uint8_t> seen(LayoutIndex::kSize / 8 + 1, 0);
    auto visit = [&](const Board::Layout& cells) {
        const uint32_t i = LayoutIndex::of(cells);
        if (seen[i / 8] & (1u << (i % 8))) return false;
        seen[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        return true;
    };

    std::vector<uint64_t> level{pack(board.layout())};
    visit(board.layout());
    int fewest = -1;
    uint64_t reachable = 1, finishes = 0, finishesTreesHome = 0;
    Board::Layout cells;
    Board::Kinds kinds;
    for (int depth = 0; !level.empty(); ++depth) {
        std::vector<uint64_t> next;
        for (uint64_t packed : level) {
            unpack(packed, cells, kinds);
            board.setLayout(cells, kinds);
            if (board.finished()) {
                ++finishes;
                if (fewest < 0) fewest = depth;
                if (cells[1] != 13 || cells[13] != 1) ++finishesTreesHome;
            }
            // Only a tile beside the empty place or the double tile can move (the rule tests show
            // that other clicks change nothing), so those are the clicks tried.
            int empty = 1;
            while (cells[empty] != kEmpty) ++empty;
            for (int index : {empty + 1, empty - 1, empty + kColumns, empty - kColumns, 1, 2, 3}) {
                // The wall cells are hidden, so no click ever reaches them.
                if (index < 1 || index > 14 || index % kColumns == 0) continue;
                Board moved = board;
                moved.setStrokeCount(0);
                moved.SlidePiece(static_cast<int16_t>(index));
                if (moved.strokeCount() == 0) continue;
                if (visit(moved.layout())) next.push_back(pack(moved.layout()));
            }
        }
        reachable += next.size();
        level.swap(next);
    }

    EXPECT_EQ(fewest, 28);
    EXPECT_GT(finishes, 0u);
    EXPECT_EQ(finishesTreesHome, 0u);
    // Sanity of the walk itself: far more than a handful of layouts, fewer than the index allows.
    EXPECT_GT(reachable, 1000000u);
    EXPECT_LT(reachable, uint64_t{LayoutIndex::kSize});
    RecordProperty("reachable_layouts", static_cast<int>(reachable));
    std::printf("reachable layouts: %llu, finished: %llu\n",
                static_cast<unsigned long long>(reachable),
                static_cast<unsigned long long>(finishes));
}

}  // namespace
}  // namespace game::test
