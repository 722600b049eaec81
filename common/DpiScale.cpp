// Scaling a 96-dpi length for the screen's dots per inch.
#include "common/DpiScale.h"

namespace dpi {

int scale(int length, int dotsPerInch) {
    if (!scales(dotsPerInch)) return length;
    // In 64 bits: a picture edge times a large dpi may pass 32 bits.
    const long long product = static_cast<long long>(length) * dotsPerInch;
    const long long half = kStandard / 2;
    const long long rounded =
        product >= 0 ? (product + half) / kStandard : -((-product + half) / kStandard);
    return static_cast<int>(rounded);
}

}  // namespace dpi
