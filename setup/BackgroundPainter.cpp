// The background's fill and its three text lines.
#include "setup/BackgroundPainter.h"

#include "common/DpiScale.h"
#include "common/WinHandles.h"
#include "setup/BackgroundLayout.h"
#include "setup/config/SetupConfig.h"

#include <string>

namespace background {
namespace {

// The settings of one text line: "SW" + name + "", "Font", "Color", "Alignment", "3D".
struct TextLine {
    std::string text;
    win::Font font;
    COLORREF colour;
    Alignment alignment;
    bool raised;

    TextLine(const SetupConfig& config, const std::string& name, int dotsPerInch)
        : text(config.get("SW" + name)),
          colour(config.getNumber("SW" + name + "Color", 16)),
          alignment(alignmentOf(config.get("SW" + name + "Alignment"))),
          raised(config.getBool("SW" + name + "3D")) {
        LOGFONTA description = config.readFont("SW" + name + "Font");
        // Character or cell height in pixels, chosen for 96 dpi like every distance here.
        description.lfHeight = dpi::scale(description.lfHeight, dotsPerInch);
        font.reset(::CreateFontIndirectA(&description));
    }
};

// Must be given the same alignment as anchorX(): the flag makes x the left end, centre or right
// end of the text, and anchorX() picks x to match.
UINT horizontalFlag(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre: return TA_CENTER;
    case Alignment::Right: return TA_RIGHT;
    case Alignment::Left: break;
    }
    return TA_LEFT;
}

// Draws the line at (x, y), its black shadow first when it is raised, shadow pixels to the
// right and at shadowY. The font must be selected.
void drawLine(HDC dc, const TextLine& line, int x, int y, int shadow, int shadowY, UINT vertical) {
    ::SetTextAlign(dc, horizontalFlag(line.alignment) | vertical);
    const int length = static_cast<int>(line.text.size());
    if (line.raised) {
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::TextOutA(dc, x + shadow, shadowY, line.text.c_str(), length);
    }
    ::SetTextColor(dc, line.colour);
    ::TextOutA(dc, x, y, line.text.c_str(), length);
}

}  // namespace

void fillRect(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    win::Brush brush(::CreateSolidBrush(colour));
    if (!brush) return;
    // Declared after brush and so destroyed before it; a brush must not be deleted while it is
    // still selected into a context. When no brush could be made, the rectangle is left unpainted.
    win::SelectScope select(dc, brush.get());
    ::PatBlt(dc, x, y, width, height, PATCOPY);
}

void gradient(HDC dc, int x, int y, int width, int height, COLORREF from, COLORREF to) {
    for (const ColourBand& band : gradientBands(y, height, from, to))
        fillRect(dc, x, band.y, width, band.height, band.colour);
}

void paintBackground(HDC dc, int width, int height, const SetupConfig& config, int dotsPerInch) {
    const COLORREF from = config.getNumber("SWColorFrom", 16);
    if (config.getBool("SWGradientFill")) {
        const int top = solidTopRows(height);
        fillRect(dc, 0, 0, width, top, from);
        gradient(dc, 0, top, width, height - top, from, config.getNumber("SWColorTo", 16));
    } else {
        fillRect(dc, 0, 0, width, height, from);
    }

    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = ::GetTextAlign(dc);
    const COLORREF oldColour = ::GetTextColor(dc);
    const COLORREF oldBack = ::GetBkColor(dc);
    HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);

    // The fonts outlive their selection: they are deleted only after the old font is back.
    TextLine heading(config, "Heading", dotsPerInch);
    TextLine subheading(config, "Subheading", dotsPerInch);
    TextLine footer(config, "Footer", dotsPerInch);
    const Spacing space = spacingFor(dotsPerInch);

    ::SelectObject(dc, heading.font.get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    drawLine(dc, heading, anchorX(heading.alignment, width, space), space.edge, space.shadow,
             space.edge + space.shadow, TA_TOP);

    ::SelectObject(dc, subheading.font.get());
    const int subY = lineHeight + space.gap;
    drawLine(dc, subheading, anchorX(subheading.alignment, width, space), subY, space.shadow,
             subY + space.shadow, TA_TOP);

    ::SelectObject(dc, footer.font.get());
    const int footerY = height - space.edge;
    drawLine(dc, footer, anchorX(footer.alignment, width, space), footerY, space.shadow,
             footerY + space.shadow, TA_BOTTOM);

    ::SelectObject(dc, oldFont);
    ::SetTextAlign(dc, oldAlign);
    ::SetTextColor(dc, oldColour);
    ::SetBkColor(dc, oldBack);
    ::SetBkMode(dc, oldMode);
}

}  // namespace background
