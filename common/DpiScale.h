// Lengths laid out for the standard 96-dpi screen, scaled for the screen's dots per inch. No
// Windows call, so it also builds natively. Setup and the uninstaller declare themselves DPI
// aware, so the system stretches none of their drawing: a picture or a pixel distance chosen
// for 96 dpi must be scaled by them, or it stays small while the dialog units grow with the font.
#pragma once

namespace dpi {

constexpr int kStandard = 96;

// The factor numerator / denominator a 96-dpi length is drawn at.
struct Scale {
    int numerator = kStandard;
    int denominator = kStandard;

    // length * numerator / denominator rounded to the nearest pixel, halves away from zero, so
    // -12 and 12 scale alike (a font's negative height).
    int apply(int length) const;
    bool identity() const { return numerator == denominator; }
};

// A dialog's base units in pixels (what 4 horizontal and 8 vertical dialog units measure).
struct Units {
    int x;
    int y;
};

// dotsPerInch / 96. A dotsPerInch of 0 or less, a display that gave no answer, counts as 96.
Scale forScreen(int dotsPerInch);

// The scale of a picture that fills a room of a dialog template: dotsPerInch / 96, but never
// more than the dialog's units grew from standard (its font at 96 dpi) to now, in either
// direction, so the picture stays inside its room and keeps its proportions. The dialog's font
// need not grow as the DPI does (its sizes are whole pixels, and a font may have few sizes).
// At 96 dpi, or with units unknown (0), it is the screen's scale.
Scale forDialog(int dotsPerInch, Units standard, Units now);

// forScreen(dotsPerInch).apply(length).
int scale(int length, int dotsPerInch);

}  // namespace dpi
