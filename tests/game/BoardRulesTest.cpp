// The board's rules: start layout, ordinary and double-tile moves, the click gesture, the finish
// test, rankings and New Game.
#include "BoardFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// The tests set a position on a Board, by New Game or by setLayout, act on it through SlidePiece,
// dropOn, GameWin or CountMove, and compare the resulting state with an expected copy.
// RecordingView supplies the other half of the evidence: the captions, reports and raised cells
// the board sent out. GoogleTest builds a new fixture for each test, so nothing carries over
// between them. Tables that count notifications go further and build a fresh view and board per
// row, because the recorded lists only grow.
class BoardRules : public ::testing::Test {
protected:
    // The link lets showResults sample gameOver() at the moment of the report. The sampled flag
    // starts out false, so an expectation that it is false proves something only while this link
    // is set.
    BoardRules() { view.board = &board; }
    RecordingView view;
    // Must stay declared after the view: members are built in declaration order, and the board
    // takes the view in its initializer.
    Board board{view};
};

TEST_F(BoardRules, NewGameLaysOutTheStartPosition) {
    board.InitNewGame();
    EXPECT_EQ(board.layout(), startLayout());
    EXPECT_EQ(board.kinds(), kindsWithAnchor(3));
    // Comparing the whole list also fixes the number of calls: the double tile is raised once, and
    // below the caption is written once.
    EXPECT_EQ(view.fronts, std::vector<int>{3});
    EXPECT_EQ(view.captions, std::vector<std::string>{"0"});
    EXPECT_EQ(board.strokeCount(), 0);
    EXPECT_EQ(board.rankCode(), kRankNone);
    EXPECT_FALSE(board.gameOver());
    EXPECT_FALSE(board.finished());
}

struct OrdinaryMove {
    const char* name;
    int anchor;  // where the double tile stands
    int empty;   // where the empty place is
    int index;   // the clicked cell
    // Zero can mean "stays" because index 0 of a layout is unused.
    int target;  // where the tile goes; 0 when it must stay
};

// Neighbours are one cell apart along a row and five apart between rows, so cell 6 moves up to 1.
// The refused rows put a wall, half of the double tile or a full cell on the sides where a tile
// might wrongly slip through.
TEST_F(BoardRules, OrdinaryTileSlidesIntoTheEmptyNeighbourOnly) {
    const OrdinaryMove cases[] = {
        {"right", 3, 7, 6, 7},
        {"right along row 3", 3, 14, 13, 14},
        {"left", 3, 7, 8, 7},
        {"left from column 4", 3, 13, 14, 13},
        {"up", 3, 1, 6, 1},
        {"up into row 1 beside the double tile", 1, 3, 8, 3},
        {"up into the cell the double tile left", 2, 4, 9, 4},
        {"down", 3, 6, 1, 6},
        {"down from column 4 to cell 14", 3, 14, 9, 14},
        {"no empty neighbour", 3, 12, 8, 0},
        {"column 1 never moves left into the wall of the row above", 3, 2, 6, 0},
        {"column 4 never moves right into the wall", 3, 12, 9, 0},
        {"nothing moves up into the placeholder at 3-4", 3, 13, 9, 0},
        {"nothing moves up into the placeholder at 2-3", 2, 1, 8, 0},
        {"nothing moves left into the double tile's right half", 1, 9, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView fresh;
        Board b(fresh);
        const auto before = layoutWith(c.anchor, c.empty);
        b.setLayout(before, kindsWithAnchor(c.anchor));
        // Read from the layout because tile and cell numbers can differ: with the double tile at 3
        // and cell 1 empty, cell 2 gets tile 1 and cell 6 gets tile 2.
        const Occupant tile = before[c.index];
        b.SlidePiece(static_cast<int16_t>(c.index));
        if (c.target == 0) {
            EXPECT_EQ(b.layout(), before);
            EXPECT_EQ(b.strokeCount(), 0);
            // Holds only if setLayout sends no caption either; the single "1" expected after a
            // move relies on the same.
            EXPECT_TRUE(fresh.captions.empty());
            continue;
        }
        auto expected = before;
        expected[c.target] = tile;
        expected[c.index] = kEmpty;
        EXPECT_EQ(b.layout(), expected);
        // The kinds follow the double tile, so an ordinary move must leave them alone.
        EXPECT_EQ(b.kinds(), kindsWithAnchor(c.anchor));
        EXPECT_EQ(b.strokeCount(), 1);
        EXPECT_EQ(fresh.captions, std::vector<std::string>{"1"});
    }
}

struct DoubleMove {
    const char* name;
    int anchor, empty, index;
    // Anchors run from 1 to 3, since the right half needs the next cell; that leaves 0 free as the
    // marker.
    int newAnchor;  // 0 when nothing moves
    int newEmpty;
};

// The tile covers two cells but needs just one empty cell ahead, and it uncovers the one behind:
// from 3-4 with cell 2 empty it lands on 2-3 and leaves cell 4 empty.
TEST_F(BoardRules, DoubleTileMovesSidewaysOneCellPerStroke) {
    const DoubleMove cases[] = {
        {"case 1: 3-4 to 2-3", 3, 2, 3, 2, 4},   {"case 2: 2-3 to 1-2", 2, 1, 2, 1, 3},
        {"case 3: 1-2 to 2-3", 1, 3, 1, 2, 1},   {"case 4: 2-3 to 3-4", 2, 4, 2, 3, 2},
        {"3-4 with cell 2 full", 3, 7, 3, 0, 0}, {"2-3 with cells 1 and 4 full", 2, 9, 2, 0, 0},
        {"1-2 with cell 3 full", 1, 8, 1, 0, 0}, {"never moves down", 3, 8, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView fresh;
        Board b(fresh);
        const auto before = layoutWith(c.anchor, c.empty);
        b.setLayout(before, kindsWithAnchor(c.anchor));
        b.SlidePiece(static_cast<int16_t>(c.index));
        if (c.newAnchor == 0) {
            EXPECT_EQ(b.layout(), before);
            EXPECT_EQ(b.kinds(), kindsWithAnchor(c.anchor));
            EXPECT_EQ(b.strokeCount(), 0);
            EXPECT_TRUE(fresh.fronts.empty());
            continue;
        }
        auto expected = before;
        // Both old halves are cleared before the new pair is written, because the two positions
        // share a cell. For 3-4 to 2-3, cells 3 and 4 become empty, then 2 and 3 are filled;
        // clearing last would wipe out the new pair.
        for (int cell = 1; cell <= 4; ++cell) {
            if (expected[cell] == kDoubleTile || expected[cell] == kPlaceholder)
                expected[cell] = kEmpty;
        }
        expected[c.newAnchor] = kDoubleTile;
        expected[c.newAnchor + 1] = kPlaceholder;
        expected[c.newEmpty] = kEmpty;
        EXPECT_EQ(b.layout(), expected);
        EXPECT_EQ(b.kinds(), kindsWithAnchor(c.newAnchor));
        // The tile is raised once, under its new anchor rather than the cell that was clicked.
        EXPECT_EQ(fresh.fronts, std::vector<int>{c.newAnchor});
        EXPECT_EQ(b.strokeCount(), 1);
    }
}

// In the start layout cell 4 holds occupant 4, not the placeholder. The first move away must still
// leave that cell empty instead of bringing occupant 4 back.
TEST_F(BoardRules, FirstDoubleMoveUncoversTheEmptyPlaceAtCell4) {
    board.InitNewGame();
    board.dropOn(2, 2);  // tile 2 drops into the hole cell, leaving cell 2 empty
    board.dropOn(3, 3);
    EXPECT_EQ(board.occupant(2), kDoubleTile);
    EXPECT_EQ(board.occupant(3), kPlaceholder);
    EXPECT_EQ(board.occupant(4), kEmpty);
    EXPECT_EQ(board.strokeCount(), 2);
    EXPECT_EQ(view.captions.back(), "2");
}

TEST_F(BoardRules, GestureIgnoresTheEmptyPlaceAndForeignDrops) {
    board.InitNewGame();
    EXPECT_FALSE(board.startsGesture(7));
    EXPECT_TRUE(board.startsGesture(8));
    board.dropOn(7, 7);  // the empty place itself
    // Tiles 8 and 6 both stand beside the empty cell 7 and could slide, so the unchanged board
    // shows that a drop counts only on the cell where the gesture began.
    board.dropOn(7, 8);  // a drag of 8 ending over the empty place
    board.dropOn(8, 6);  // a drag of 6 ending over tile 8
    EXPECT_EQ(board.layout(), startLayout());
    EXPECT_EQ(board.strokeCount(), 0);
}

struct FinishCase {
    const char* name;
    Board::Layout cells;
    bool finished;
};

TEST_F(BoardRules, FinishTestAcceptsEitherTreesTileInEitherTreesCell) {
    auto treesHome = finishedLayout();
    treesHome[1] = 1;
    treesHome[13] = 13;
    auto ballOut = finishedLayout();
    // Puts the ball in cell 9 and the empty place in cell 7.
    std::swap(ballOut[7], ballOut[9]);
    auto tileOff = finishedLayout();
    std::swap(tileOff[11], tileOff[12]);
    auto bothTrees = finishedLayout();
    bothTrees[13] = 13;  // a layout no game reaches, but cell 13 may hold either trees tile
    const FinishCase cases[] = {
        {"trees swapped", finishedLayout(), true},
        {"trees at home", treesHome, true},
        {"both trees cells hold tile 13", bothTrees, true},
        {"ball not in the hole", ballOut, false},
        {"two tiles swapped", tileOff, false},
        {"start layout", startLayout(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One board can serve every row here, since only finished() is read after each new layout.
        board.setLayout(c.cells, kindsWithAnchor(3));
        EXPECT_EQ(board.finished(), c.finished);
    }
}

TEST_F(BoardRules, ClickThatMovesNothingStillRunsTheFinishTest) {
    board.setLayout(finishedLayout(), kindsWithAnchor(3));
    // 36 is the lowest count that earns a report, so the finish test alone decides the outcome.
    board.setStrokeCount(36);
    board.dropOn(1, 1);  // tile 13 in cell 1 has no empty neighbour
    EXPECT_EQ(board.strokeCount(), 36);
    EXPECT_EQ(view.reports, std::vector<int16_t>{kRankMaster});
    EXPECT_TRUE(board.gameOver());
    // The flag was still false when showResults was called and true once dropOn returned, so the
    // game is marked over only after the report has been made.
    EXPECT_FALSE(view.gameOverWhileShown);
}

// The rows sit on both sides of each boundary: below 36 no rank, 36 Master, 37 to 40 Pro, 41 and
// up Amateur. Without a rank there is no report and the game stays open.
TEST_F(BoardRules, RankingByStrokesAtTheFinish) {
    const struct {
        int16_t strokes;
        int16_t rank;
    } cases[] = {{35, kRankNone},
                 {36, kRankMaster},
                 {37, kRankPro},
                 {40, kRankPro},
                 {41, kRankAmateur},
                 {1000, kRankAmateur},
                 {kMaxStrokes, kRankAmateur}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strokes);
        RecordingView fresh;
        Board b(fresh);
        b.setLayout(finishedLayout(), kindsWithAnchor(3));
        b.setStrokeCount(c.strokes);
        b.GameWin();
        EXPECT_EQ(b.rankCode(), c.rank);
        EXPECT_EQ(b.gameOver(), c.rank != kRankNone);
        EXPECT_EQ(fresh.reports.size(), c.rank == kRankNone ? 0u : 1u);
    }
}

TEST_F(BoardRules, FinishBelowParIsNotReportedButALaterFinishIs) {
    board.setLayout(finishedLayout(), kindsWithAnchor(3));
    // An even start makes the even strokes the finished ones: 33 moves tile 8 away, 34 brings it
    // home unreported, 35 moves it away, and 36 brings it home as Master.
    board.setStrokeCount(32);
    // Tile 8 to the empty cell 9 and back: finished again after every second stroke.
    for (int stroke = 33; stroke <= 36; ++stroke) {
        board.dropOn(stroke % 2 ? 8 : 9, stroke % 2 ? 8 : 9);
        EXPECT_EQ(board.strokeCount(), stroke);
        if (stroke < 36) {
            EXPECT_TRUE(view.reports.empty()) << stroke;
        }
    }
    EXPECT_EQ(view.reports, std::vector<int16_t>{kRankMaster});
    EXPECT_TRUE(board.gameOver());
}

TEST_F(BoardRules, ClicksAreIgnoredAfterTheReportUntilNewGame) {
    board.setLayout(finishedLayout(), kindsWithAnchor(3));
    board.setStrokeCount(40);
    board.GameWin();
    ASSERT_TRUE(board.gameOver());
    // Tiles 8 and 14 both border the empty cell 9, so only the finished game can be holding them
    // still.
    board.dropOn(8, 8);
    board.dropOn(14, 14);
    EXPECT_EQ(board.layout(), finishedLayout());
    EXPECT_EQ(board.strokeCount(), 40);
    EXPECT_EQ(view.reports.size(), 1u);

    board.InitNewGame();
    EXPECT_FALSE(board.gameOver());
    EXPECT_EQ(board.rankCode(), kRankNone);
    // In the start layout tile 8 can slide left into cell 7, which shows that clicks work again.
    board.dropOn(8, 8);
    EXPECT_EQ(board.strokeCount(), 1);
}

TEST_F(BoardRules, NewGameInMidGameRestartsFromTheStart) {
    board.InitNewGame();
    // Each click moves the tile next to the empty place, which travels from 7 to 8, 9, 14 and 13,
    // so all four count.
    for (int cell : {8, 9, 14, 13}) board.dropOn(cell, cell);
    ASSERT_EQ(board.strokeCount(), 4);
    board.InitNewGame();
    EXPECT_EQ(board.layout(), startLayout());
    EXPECT_EQ(board.kinds(), kindsWithAnchor(3));
    EXPECT_EQ(board.strokeCount(), 0);
    EXPECT_EQ(view.captions.back(), "0");
}

TEST_F(BoardRules, StrokeCounterStopsAtItsLimit) {
    board.InitNewGame();
    // The first count reaches the limit and the second must stay there; 32767 is the largest
    // int16_t, so one more would not fit.
    board.setStrokeCount(kMaxStrokes - 1);
    board.CountMove();
    board.CountMove();
    EXPECT_EQ(board.strokeCount(), kMaxStrokes);
    EXPECT_EQ(view.captions.back(), "32767");
}

}  // namespace
}  // namespace game::test
