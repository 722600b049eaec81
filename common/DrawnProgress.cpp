// Progress steps that change the drawn bar.
#include "common/DrawnProgress.h"

DrawnProgress::DrawnProgress(long total, long length)
    : total_(total < 0 ? 0 : total), length_(length) {}

long DrawnProgress::drawnEnd(long position) const {
    if (length_ <= 0 || total_ == 0) return position;
    // position * length / total rounded to nearest, halves up, as the control's MulDiv does;
    // in 64 bits, since a log may hold more lines than a 32-bit product allows.
    const long long scaled = static_cast<long long>(position) * length_;
    return static_cast<long>((2 * scaled + total_) / (2LL * total_));
}

bool DrawnProgress::step() {
    if (position_ >= total_) return false;  // the bar stays full: nothing to draw
    ++position_;
    // The last step is always told, so the bar ends on its upper bound exactly.
    return position_ == total_ || drawnEnd(position_) != drawnEnd(lastTold_);
}
