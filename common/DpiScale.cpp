// Scaling a 96-dpi length for the screen's dots per inch.
#include "common/DpiScale.h"

namespace dpi {

int Scale::apply(int length) const {
    if (identity() || denominator <= 0) return length;
    // In 64 bits: a picture edge times a large dpi may pass 32 bits.
    const long long product = static_cast<long long>(length) * numerator;
    const long long half = denominator / 2;
    const long long rounded =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(rounded);
}

Scale forScreen(int dotsPerInch) {
    if (dotsPerInch <= 0) return Scale{};
    return Scale{dotsPerInch, kStandard};
}

Scale forDialog(int dotsPerInch, Units standard, Units now) {
    Scale chosen = forScreen(dotsPerInch);
    if (chosen.identity()) return chosen;
    // The smallest of the three factors, compared by cross-multiplying.
    const auto smaller = [&chosen](int numerator, int denominator) {
        if (numerator <= 0 || denominator <= 0) return;
        if (static_cast<long long>(numerator) * chosen.denominator <
            static_cast<long long>(chosen.numerator) * denominator)
            chosen = Scale{numerator, denominator};
    };
    smaller(now.x, standard.x);
    smaller(now.y, standard.y);
    return chosen;
}

int scale(int length, int dotsPerInch) { return forScreen(dotsPerInch).apply(length); }

}  // namespace dpi
