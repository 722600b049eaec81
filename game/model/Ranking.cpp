// The results window's texts per ranking code.
#include "game/model/Ranking.h"

#include "game/model/Board.h"

namespace game {

// Picks two string literals by ranking code; they live as long as the program, so a caller may
// keep the pointers. Codes 36 and 40 have their own case, while 41 and the initial 0 share the
// default.
RankingTexts rankingTexts(int16_t rankCode) {
    switch (rankCode) {
    case kRankMaster:
        return {"Ranking: Master",
                "Congratulations, you have completed the course in the fewest possible strokes."};
    case kRankPro:
        return {"Ranking: Pro",
                "Respectable, but you can shave a few more strokes off your score."};
    default:
        return {"Ranking: Amateur", "Good try, but you can shave several strokes from your score."};
    }
}

}  // namespace game
