// Lengths laid out for the standard 96-dpi screen, scaled for the screen's dots per inch. No
// Windows call, so it also builds natively. Setup and the uninstaller declare themselves DPI
// aware, so the system stretches none of their drawing: a picture or a pixel distance chosen
// for 96 dpi must be scaled by them, or it stays small while the dialog units grow with the font.
#pragma once

namespace dpi {

constexpr int kStandard = 96;

// length * dotsPerInch / 96 rounded to the nearest pixel, halves away from zero, so -12 and 12
// scale alike (a font's negative height). A dotsPerInch of 0 or less, a display that gave no
// answer, counts as 96: the length is kept.
int scale(int length, int dotsPerInch);

// Whether drawing for dotsPerInch differs from drawing for 96 at all.
inline bool scales(int dotsPerInch) { return dotsPerInch > 0 && dotsPerInch != kStandard; }

}  // namespace dpi
