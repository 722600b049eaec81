// The background window's arithmetic: where the gradient's bands go and which colour each
// gets, and where the three text lines are anchored. No Windows call, so it also runs natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace background {

// One horizontal band filled with a single colour (bits 0-7 red, 8-15 green, 16-23 blue).
struct ColourBand {
    int y;
    int height;
    std::uint32_t colour;
};

// Rows at the top of a window of the given height that get the plain start colour before the
// gradient begins: height - floor(3 * height / 4).
int solidTopRows(int height);

// The gradient over rows y .. y + height - 1 from `from` to `to`: a solid part of
// height - floor(5 * height / 6) rows, then bands of max(1, floor(G / 256)) rows whose colour
// moves quadratically towards `to` (G = floor(5 * height / 6)). Computed in 64 bits, so large
// windows cannot overflow. The last band may reach past the bottom; drawing clips it.
std::vector<ColourBand> gradientBands(int y, int height, std::uint32_t from, std::uint32_t to);

// Each 8-bit channel c: from_c - ((from_c - to_c) * m) / g2, truncated toward zero, masked to 8
// bits. g2 must not be 0.
std::uint32_t blendColour(std::uint32_t from, std::uint32_t to, std::int64_t m, std::int64_t g2);

enum class Alignment { Left, Centre, Right };

// Only the first character counts: '1' centre, '2' right, anything else left.
Alignment alignmentOf(const std::string& setting);

// The pixel distances of the text lines, laid out for 96 dpi and scaled for the screen's
// (setup is DPI aware, so nothing else would scale them): the side margin, the heading's
// distance from the top and the footer's from the bottom, the gap between the heading's line and
// the subheading, and how far right and down of a line its raised black copy lies.
struct Spacing {
    int margin;  // 20 at 96 dpi
    int edge;    // 10
    int gap;     // 20
    int shadow;  // 3
};
Spacing spacingFor(int dotsPerInch);

// The x a text line is anchored at: the margin (left end), floor(width / 2) (centre) or width
// minus the margin (right end).
int anchorX(Alignment alignment, int width, const Spacing& spacing);

}  // namespace background
