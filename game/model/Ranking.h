// The results window's two texts for a ranking code.
#pragma once

#include <cstdint>

namespace game {

struct RankingTexts {
    const char* rank;  // the ranking line
    const char* text;  // the sentence under it
};

// The texts for `rankCode`; any code other than Master or Pro gives the Amateur texts, which are
// also what the window shows before it is filled.
RankingTexts rankingTexts(int16_t rankCode);

}  // namespace game
