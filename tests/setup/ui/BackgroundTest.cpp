// The background's picture rendered into a bitmap and read back pixel by pixel: the gradient's
// rows and bands, the plain fill, and where the three text lines and their shadows land.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SetupRun.h"
#include "TestFiles.h"
#include "common/WinHandles.h"
#include "setup/BackgroundPainter.h"
#include "setup/config/SetupConfig.h"

namespace {

// A configuration from Setup.ini text, loaded the way setup loads it.
std::unique_ptr<SetupConfig> loadConfig(const setuptest::IniText& ini) {
    fixture::TempDir dir("setupbg");
    fixture::writeFile(dir.file("Setup.ini"), ini.text());
    fixture::writeFile(dir.file("English.dat"), setuptest::taggedLanguage("EN").text());
    fixture::writeFile(dir.file("setup.zip"), setuptest::zipArchive({}));
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(dir.path().c_str());
    auto config = std::make_unique<SetupConfig>(dir.path());
    SetCurrentDirectoryA(previous);
    return config;
}

setuptest::IniText backgroundIni() {
    setuptest::IniText ini;
    ini.set("GENERAL_INFO", "ProductName", "Painted")
        .set("DIALOGS", "SetupWindow", "Y")
        .set("SETUP_WINDOW", "WindowTitle", "Painted")
        .set("SETUP_WINDOW", "GradientFill", "Y")
        .set("SETUP_WINDOW", "ColorFrom", "0000FF")  // red: the low byte is red
        .set("SETUP_WINDOW", "ColorTo", "FF0000");   // blue
    return ini;
}

// The picture paintBackground makes for a client area of width x height, as 0x00RRGGBB.
class Rendering {
public:
    Rendering(const SetupConfig& config, int width, int height, int dotsPerInch = 96)
        : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        memory_.reset(CreateCompatibleDC(nullptr));
        if (!bitmap_ || !memory_) throw std::runtime_error("no bitmap for the rendering");
        pixels_ = static_cast<const std::uint32_t*>(bits);
        win::SelectScope select(memory_.get(), bitmap_.get());
        background::paintBackground(memory_.get(), width, height, config, dotsPerInch);
        GdiFlush();
    }

    std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
    }
    // The row, when every pixel of it has one colour; 0xFF000000 otherwise.
    std::uint32_t rowColour(int y) const {
        const std::uint32_t first = at(0, y);
        for (int x = 1; x < width_; ++x)
            if (at(x, y) != first) return 0xFF000000;
        return first;
    }
    // The box of the pixels with this colour: {left, top, right, bottom}, inclusive; left > right
    // when there is none.
    RECT boxOf(std::uint32_t colour) const {
        RECT box{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) == colour) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }

private:
    int width_, height_;
    win::Bitmap bitmap_;
    win::MemoryDc memory_;
    const std::uint32_t* pixels_ = nullptr;
};

constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

}  // namespace

TEST(BackgroundRendering, GradientRowsAndBandsAtTwoHeights) {
    const auto config = loadConfig(backgroundIni());
    struct Case {
        int height;
        int solidRows;  // rows of the start colour: the top quarter and the solid sixth
        int bandHeight;
        std::uint32_t lastRow;  // red falls and blue rises quadratically, truncated
    };
    const Case cases[] = {
        {400, 150, 1, rgb(3, 0, 252)},   // G 250: 255 * 249^2 / 250^2 = 252.96
        {1200, 450, 2, rgb(2, 0, 253)},  // G 750: 255 * 748^2 / 750^2 = 253.64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("1024 x " + std::to_string(c.height));
        Rendering picture(*config, 1024, c.height);
        for (int y = 0; y < c.solidRows; ++y) ASSERT_EQ(picture.rowColour(y), rgb(255, 0, 0)) << y;
        // The first blended band still has the start colour; then every band changes it.
        EXPECT_EQ(picture.rowColour(c.solidRows), rgb(255, 0, 0));
        for (int y = c.solidRows; y < c.height; ++y) {
            const std::uint32_t colour = picture.rowColour(y);
            ASSERT_NE(colour, 0xFF000000u) << "row " << y << " is not one colour";
            const bool bandStart = (y - c.solidRows) % c.bandHeight == 0;
            if (!bandStart) {
                ASSERT_EQ(colour, picture.rowColour(y - 1)) << "row " << y;
            }
        }
        EXPECT_NE(picture.rowColour(c.height - 1 - c.bandHeight), picture.rowColour(c.height - 1));
        EXPECT_EQ(picture.rowColour(c.height - 1), c.lastRow);
    }
}

TEST(BackgroundRendering, PlainFillIgnoresTheEndColour) {
    auto ini = backgroundIni();
    ini.set("SETUP_WINDOW", "GradientFill", "N");
    const auto config = loadConfig(ini);
    Rendering picture(*config, 640, 480);
    for (int y : {0, 100, 479}) EXPECT_EQ(picture.rowColour(y), rgb(255, 0, 0)) << y;
}

TEST(BackgroundRendering, TextLinesAnchorsAndShadows) {
    auto ini = backgroundIni();
    ini.set("SETUP_WINDOW", "GradientFill", "N")
        .set("SETUP_WINDOW", "ColorFrom", "808080")
        .set("SETUP_WINDOW", "Heading", "HEADING")
        .set("SETUP_WINDOW", "HeadingFont", "Arial,-40,700,0,0,0")
        .set("SETUP_WINDOW", "HeadingColor", "FFFFFF")
        .set("SETUP_WINDOW", "HeadingAlignment", "2")
        .set("SETUP_WINDOW", "Heading3D", "Y")
        .set("SETUP_WINDOW", "Subheading", "subheading")
        .set("SETUP_WINDOW", "SubheadingFont", "Arial,-20,400,0,0,0")
        .set("SETUP_WINDOW", "SubheadingColor", "00FF00")  // green
        .set("SETUP_WINDOW", "SubheadingAlignment", "0")
        .set("SETUP_WINDOW", "Subheading3D", "N")
        .set("SETUP_WINDOW", "Footer", "footer")
        .set("SETUP_WINDOW", "FooterFont", "Arial,-16,400,0,0,0")
        .set("SETUP_WINDOW", "FooterColor", "FFFF00")  // cyan
        .set("SETUP_WINDOW", "FooterAlignment", "1")
        .set("SETUP_WINDOW", "Footer3D", "Y");
    const auto config = loadConfig(ini);

    // The distances and font heights are given for 96 dpi; at 144 every one is half as large
    // again (a 3-pixel shadow offset becomes 5, rounded).
    struct Case {
        int dpi;
        int margin, top, shadow, bottom;  // bottom: the footer's distance from the lower edge
    };
    const Case cases[] = {{96, 20, 10, 3, 10}, {144, 30, 15, 5, 15}};
    LONG headingHeight[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
        Rendering picture(*config, 1024, 600, c.dpi);

        // Heading: right end at 1024 less the margin, top at the top distance; its black copy
        // the shadow offset right and down.
        const RECT heading = picture.boxOf(rgb(255, 255, 255));
        const RECT shadow = picture.boxOf(rgb(0, 0, 0));
        ASSERT_LE(heading.left, heading.right) << "no heading drawn";
        EXPECT_LE(heading.right, 1024 - c.margin - 1);
        EXPECT_GE(heading.right, 1024 - c.margin - 9 * c.dpi / 96);
        EXPECT_GE(heading.top, c.top);
        EXPECT_LE(heading.top, c.top + 10 * c.dpi / 96);
        EXPECT_EQ(heading.right + c.shadow, std::max<LONG>(shadow.right, 0));
        headingHeight[i] = heading.bottom - heading.top + 1;

        // Subheading: left at the margin, below the heading's line; no shadow of its own.
        const RECT sub = picture.boxOf(rgb(0, 255, 0));
        ASSERT_LE(sub.left, sub.right) << "no subheading drawn";
        EXPECT_GE(sub.left, c.margin);
        EXPECT_LE(sub.left, c.margin + 4 * c.dpi / 96);
        EXPECT_GT(sub.top, heading.bottom);

        // Footer: centred at x 512, bottom at the bottom distance; its shadow's lower.
        const RECT footer = picture.boxOf(rgb(0, 255, 255));
        ASSERT_LE(footer.left, footer.right) << "no footer drawn";
        EXPECT_LE(footer.bottom, 600 - c.bottom - 1);
        EXPECT_GE(footer.bottom, 600 - c.bottom - 10 * c.dpi / 96);
        EXPECT_LE(std::abs((footer.left + footer.right) / 2 - 512), 3);
        EXPECT_EQ(shadow.bottom, footer.bottom + c.shadow);
    }
    // The 40-pixel heading font is 60 pixels high at 144 dpi: its letters grow with it.
    EXPECT_NEAR(static_cast<double>(headingHeight[1]) / headingHeight[0], 1.5, 0.1);
}

TEST(BackgroundRendering, FontDescriptionsBecomeLogicalFonts) {
    struct Case {
        const char* description;
        const char* face;
        LONG height, weight;
        BYTE italic;
    };
    const Case cases[] = {
        {"Tahoma,20", "Tahoma", -12, 400, 0},  // a field counts only with a comma after it
        {"Tahoma,20,700,0,0,0", "Tahoma", 20, 700, 0},
        {"Tahoma", "Arial", -12, 400, 0},  // no comma: nothing taken
        {"Verdana,-30,", "Verdana", -30, 400, 0},
        {"Verdana,-30,800,1,", "Verdana", -30, 800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        auto ini = backgroundIni();
        ini.set("SETUP_WINDOW", "HeadingFont", c.description);
        const LOGFONTA font = loadConfig(ini)->readFont("SWHeadingFont");
        EXPECT_STREQ(font.lfFaceName, c.face);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic, c.italic);
        EXPECT_EQ(font.lfCharSet, 1);
        EXPECT_EQ(font.lfQuality, 2);
    }
}
