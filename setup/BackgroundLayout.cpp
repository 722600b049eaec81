// Gradient bands and text anchors of the background window.
#include "setup/BackgroundLayout.h"

#include "common/DpiScale.h"

namespace background {

// The division rounds down, so the remainder goes to the solid part: height 10 gives 10 - 7 = 3
// rows.
int solidTopRows(int height) { return height - (3 * height) / 4; }

std::uint32_t blendColour(std::uint32_t from, std::uint32_t to, std::int64_t m, std::int64_t g2) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::int64_t f = (from >> shift) & 0xFF;
        std::int64_t t = (to >> shift) & 0xFF;
        // f - t is negative for a rising channel, hence the signed type: f = 0, t = 255, m = 1, g2
        // = 4 gives 0 - (-63) = 63.
        std::int64_t c = f - ((f - t) * m) / g2;
        result |= static_cast<std::uint32_t>(c & 0xFF) << shift;
    }
    return result;
}

std::vector<ColourBand> gradientBands(int y, int height, std::uint32_t from, std::uint32_t to) {
    std::vector<ColourBand> bands;
    const std::int64_t blended = (5 * static_cast<std::int64_t>(height)) / 6;
    const int solid = height - static_cast<int>(blended);
    // Height 1000 gives blended 833, solid 167 and band 3; 278 bands then cover 834 rows, one past
    // the bottom.
    const int band = blended / 256 > 1 ? static_cast<int>(blended / 256) : 1;

    if (solid > 0) bands.push_back({y, solid, from});
    y += solid;
    const std::int64_t g2 = blended * blended;
    // g2 is 0 only when blended is 0, and then this loop does not run, so blendColour() never
    // divides by zero here.
    for (std::int64_t left = blended; left > 0; left -= band) {
        std::int64_t done = blended - left;
        // Squaring makes the change slow at first: halfway down the blended rows the colour has
        // moved only a quarter of the way.
        bands.push_back({y, band, blendColour(from, to, done * done, g2)});
        y += band;
    }
    return bands;
}

Alignment alignmentOf(const std::string& setting) {
    if (setting.empty()) return Alignment::Left;
    if (setting[0] == '1') return Alignment::Centre;
    if (setting[0] == '2') return Alignment::Right;
    return Alignment::Left;
}

Spacing spacingFor(int dotsPerInch) {
    return Spacing{dpi::scale(20, dotsPerInch), dpi::scale(10, dotsPerInch),
                   dpi::scale(20, dotsPerInch), dpi::scale(3, dotsPerInch)};
}

int anchorX(Alignment alignment, int width, const Spacing& spacing) {
    switch (alignment) {
    case Alignment::Centre: return width / 2;
    case Alignment::Right: return width - spacing.margin;
    case Alignment::Left: break;
    }
    return spacing.margin;
}

}  // namespace background
