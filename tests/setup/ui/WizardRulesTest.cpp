// The background's gradient and text anchors and the wizard's text rules, natively too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/PathText.h"
#include "setup/BackgroundLayout.h"
#include "setup/WizardRules.h"

using background::Alignment;
using background::ColourBand;

namespace {

// Takes one 8-bit channel out of a colour stored as Windows does, 0x00BBGGRR: shift 0 is red, 8
// green and 16 blue. For 0x7F0080, shift 0 gives 0x80 and shift 16 gives 0x7F.
std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

// In these cases a quarter of the height is solid above the gradient, a sixth of the rest is one
// solid band, and G is what remains. Height 1200: 300 rows on top, 900 left, 150 of them solid, so
// blending starts at 450 and G is 750. Bands are floor(750/256) = 2 rows high, which makes 375 of
// them.
TEST(GradientBands, WindowHeightsGiveTheDocumentedSolidRowsAndBandHeights) {
    struct Case {
        int windowHeight;
        int solidTop;    // rows filled before the gradient begins
        int blendStart;  // first blended row
        int bandHeight;
        std::size_t blendBands;
    };
    const Case cases[] = {
        {400, 100, 150, 1, 250},   // G 250: bands of one row
        {1200, 300, 450, 2, 375},  // G 750: bands of two rows
        {600, 150, 225, 1, 375},   // G 375: floor(375/256) is 1
        {2048, 512, 768, 5, 256},  // G 1280: floor(1280/256) is 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.windowHeight));
        const int top = background::solidTopRows(c.windowHeight);
        EXPECT_EQ(top, c.solidTop);
        // The call gets the first row and the number of rows below the solid top, not the window
        // height. The result starts with the solid band, followed by the blended ones.
        const auto bands = background::gradientBands(top, c.windowHeight - top, 0x102030, 0xF0E0D0);
        // An ASSERT, since the lines below index into the vector; the extra one is the solid band.
        ASSERT_EQ(bands.size(), c.blendBands + 1);
        EXPECT_EQ(bands[0].y, top);
        EXPECT_EQ(bands[0].y + bands[0].height, c.blendStart);
        EXPECT_EQ(bands[0].colour, 0x102030u);
        // The first blended band still has the start colour (m = 0).
        EXPECT_EQ(bands[1].colour, 0x102030u);
        for (std::size_t i = 1; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].height, c.bandHeight);
            // Each band begins where the one before it ends, so there is no gap or overlap. With
            // the checked count and height the last band ends exactly at the window's bottom: 768
            // + 256 * 5 = 2048.
            EXPECT_EQ(bands[i].y, bands[i - 1].y + bands[i - 1].height);
        }
        // The last band stops just short of the end colour.
        EXPECT_NE(bands.back().colour, 0xF0E0D0u);
    }
}

TEST(GradientBands, TallWindowsDoNotOverflowTheChannelArithmetic) {
    // G = 10000: (from - to) * m reaches 255 * 10^8, far beyond 32 bits.
    const auto bands = background::gradientBands(0, 12000, 0xFFFFFF, 0x000000);
    // Starts at the brightest value. From white to black the channels may stay equal or fall from
    // band to band, so a product that wrapped around would show up as a jump upwards.
    std::uint32_t previous = 0xFF;
    for (std::size_t i = 1; i < bands.size(); ++i) {
        const std::uint32_t red = channel(bands[i].colour, 0);
        ASSERT_LE(red, previous) << "band " << i;
        // White and black have equal channels, so each blend between them must be a pure grey.
        ASSERT_EQ(red, channel(bands[i].colour, 8));
        ASSERT_EQ(red, channel(bands[i].colour, 16));
        previous = red;
    }
    // The last band is nearly black but not quite, as the end colour itself is not reached.
    EXPECT_GT(previous, 0u);
    EXPECT_LT(previous, 8u);
}

// Each channel is from - (from - to) * m / g2 in integers. For 255 to 0 at 1/4, 63.75 is cut to 63
// and leaves 192, 0xC0. At 1/2, red gives 255 - 127 = 0x80 and blue gives 0 + 127 = 0x7F, hence
// 0x7F0080. With m = 0 the start colour comes back unchanged.
TEST(GradientBands, ChannelsBlendIndependentlyAndTruncateTowardZero) {
    struct Case {
        std::uint32_t from, to;
        std::int64_t m, g2;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 1, 4, 0xC0C0C0},  // 255 - 63.75 -> 255 - 63
        {0x000000, 0xFFFFFF, 1, 4, 0x3F3F3F},  // 0 - (-63.75) -> 0 + 63
        {0x0000FF, 0xFF0000, 1, 2, 0x7F0080},  // red falls, blue rises, each on its own
        {0x123456, 0x123456, 3, 7, 0x123456}, {0xFF00FF, 0x00FF00, 0, 9, 0xFF00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(background::blendColour(c.from, c.to, c.m, c.g2), c.expected);
    }
}

TEST(TextAnchors, FirstCharacterOfTheAlignmentDecides) {
    struct Case {
        const char* setting;
        Alignment alignment;
        int x;  // for a width of 1024
    };
    const Case cases[] = {
        {"", Alignment::Left, 20},     {"0", Alignment::Left, 20},
        {"1", Alignment::Centre, 512}, {"12", Alignment::Centre, 512},
        {"2", Alignment::Right, 1004}, {"2x", Alignment::Right, 1004},
        {"3", Alignment::Left, 20},    {" 2", Alignment::Left, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.setting + "'");
        EXPECT_EQ(background::alignmentOf(c.setting), c.alignment);
        EXPECT_EQ(background::anchorX(c.alignment, 1024, background::spacingFor(96)), c.x);
    }
    EXPECT_EQ(background::anchorX(Alignment::Centre, 1023, background::spacingFor(96)), 511);
    // At 144 dpi the margin is half as wide again; the centre stays the centre.
    const background::Spacing large = background::spacingFor(144);
    EXPECT_EQ(background::anchorX(Alignment::Left, 1024, large), 30);
    EXPECT_EQ(background::anchorX(Alignment::Right, 1024, large), 994);
    EXPECT_EQ(background::anchorX(Alignment::Centre, 1024, large), 512);
    EXPECT_EQ(large.edge, 15);
    EXPECT_EQ(large.gap, 30);
    EXPECT_EQ(large.shadow, 5);
}

// The search ends at the first hit and the inserted value is not searched again, so a value that
// contains %1 cannot start another replacement. A text without the placeholder, a lone % included,
// comes back unchanged.
TEST(WizardText, PlaceholderReplacesOnlyTheFirstAndNeverRescans) {
    struct Case {
        const char* text;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"Not on %1.", "Windows 98", "Not on Windows 98."},
        {"%1 and %1", "XP", "XP and %1"},
        {"a %1 b", "%1%1", "a %1%1 b"},
        {"%s %d %n", "ME", "%s %d %n"},  // format directives are plain text
        {"", "NT4", ""},
        {"%", "NT4", "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wizard::replaceFirst(c.text, "%1", c.value), c.expected);
    }
}

TEST(WizardText, BrowsedFolderGetsTheDefaultDirectoryName) {
    EXPECT_EQ(wizard::browsedTarget("D:\\", "Tool"), "D:\\Tool");
    EXPECT_EQ(wizard::browsedTarget("D:\\Apps", "Tool"), "D:\\Apps\\Tool");
    EXPECT_EQ(wizard::browsedTarget("D:\\Apps\\", "Tool"), "D:\\Apps\\Tool");
    EXPECT_EQ(wizard::browsedTarget("D:\\Apps", ""), "D:\\Apps\\");
    // A folder ending in ソ (83 5C in code page 932) still gets its separator.
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    if (pathtext::isLeadByte(0x83))
        EXPECT_EQ(wizard::browsedTarget("D:\\\x83\x5C", "Tool"), "D:\\\x83\x5C\\Tool");
    pathtext::setLeadByteTest(nullptr);
}

TEST(WizardText, ProgramPathsOfCommands) {
    EXPECT_EQ(wizard::folderPart("C:\\Program Files\\Tool\\uninstall.exe"),
              "C:\\Program Files\\Tool");
    EXPECT_EQ(wizard::folderPart("tool.exe"), "");
    EXPECT_EQ(wizard::folderPart("C:\\tool.exe"), "C:");

    EXPECT_EQ(wizard::unquotedProgram("\"C:\\Program Files\\Tool\\uninstall.exe\""),
              "C:\\Program Files\\Tool\\uninstall.exe");
    EXPECT_EQ(wizard::unquotedProgram("C:\\Tool\\uninstall.exe"), "C:\\Tool\\uninstall.exe");
    EXPECT_EQ(wizard::unquotedProgram("\""), "");
}

TEST(WizardText, StartSummaryAndSpaceLines) {
    // Values stand on their own line, two blanks in, with an empty line between the pairs. Line
    // ends are CR LF, as a Windows edit control needs.
    EXPECT_EQ(wizard::startSummary("Folder:", "C:\\Apps\\Tool", "Group:", "Tool"),
              "Folder:\r\n  C:\\Apps\\Tool\r\n\r\nGroup:\r\n  Tool");
    EXPECT_EQ(wizard::kilobytesText(0), "0 KB");
    // 5 TiB free: the full 64-bit value, not a 32-bit remainder.
    EXPECT_EQ(wizard::kilobytesText(5ull << 30), "5368709120 KB");
}
