// The large-fonts test, the SOUND folder beside the program and the results texts.
#include "game/model/Ranking.h"
#include "game/model/Screen.h"

#include "common/PathText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace game {
namespace {

// The expected twips are 1440 divided by the dpi, rounded to the nearest whole number: 1440 / 115
// = 12.52 gives 13, 1440 / 116 = 12.41 gives 12. Large fonts means exactly 12 twips, not 12 or
// fewer, so 126 and 144 dpi pass again. The pairs 115/116 and 125/126 pin both edges of that band.
TEST(Screen, OnlyLargeFontsAreRefused) {
    const struct {
        int dpi;
        int twips;
        bool large;
    } cases[] = {{96, 15, false}, {115, 13, false}, {116, 12, true}, {120, 12, true},
                 {125, 12, true}, {126, 11, false}, {144, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(twipsPerPixel(c.dpi), c.twips);
        EXPECT_EQ(isLargeFonts(c.dpi), c.large);
    }
}

// A drive root already ends in a backslash, so adding one blindly would give two.
TEST(Screen, SoundFolderHasOneSeparator) {
    EXPECT_EQ(soundFolderOf("C:\\Games\\Pebrix"), "C:\\Games\\Pebrix\\SOUND\\");
    EXPECT_EQ(soundFolderOf("D:\\"), "D:\\SOUND\\");
}

// Code page 932: a folder whose last character is 表 (95 5C) ends in the backslash's byte, yet
// its SOUND folder lies inside it, not beside it as "表SOUND". Natively the test sets the code
// page's lead bytes; under Wine it runs where the prefix's code page is 932.
TEST(Screen, SoundFolderOfAFolderEndingInADoubleByteCharacter) {
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    if (!pathtext::isLeadByte(0x95)) GTEST_SKIP() << "not a double-byte code page";
    const std::string hyou = "\x95\x5c";  // 表
    EXPECT_EQ(soundFolderOf("C:\\Games\\" + hyou), "C:\\Games\\" + hyou + "\\SOUND\\");
    EXPECT_EQ(soundFolderOf("C:\\" + hyou + "\\"), "C:\\" + hyou + "\\SOUND\\");
    pathtext::setLeadByteTest(nullptr);
}

// Code 0 lies below 36 yet gets the Amateur texts, so a plain "36 or less is Master" rule would
// fail here.
TEST(Ranking, TextsPerCodeWithAmateurForAnythingElse) {
    const struct {
        int16_t code;
        const char* rank;
        const char* text;
    } cases[] = {
        {36, "Ranking: Master",
         "Congratulations, you have completed the course in the fewest possible strokes."},
        {40, "Ranking: Pro", "Respectable, but you can shave a few more strokes off your score."},
        {41, "Ranking: Amateur", "Good try, but you can shave several strokes from your score."},
        {0, "Ranking: Amateur", "Good try, but you can shave several strokes from your score."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const RankingTexts t = rankingTexts(c.code);
        EXPECT_STREQ(t.rank, c.rank);
        EXPECT_STREQ(t.text, c.text);
    }
}

}  // namespace
}  // namespace game
