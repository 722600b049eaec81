// A worker's progress count, and which of its steps change what the progress bar draws.
#pragma once

// Telling the bar about every record or line costs a synchronous round trip to the interface
// thread; the bar draws only whole pixels, so it needs to hear only of the steps that move its
// drawn end. After every step, a bar last told lastTold() draws exactly what one told position()
// would.
class DrawnProgress {
public:
    // total is the bar's upper bound (the lower is 0); length the bar's drawing length in
    // pixels. A length of 0 or less, unknown, makes every step count.
    DrawnProgress(long total, long length);

    // Counts one record or line, stopping at total as the bar does. True when the bar must be told
    // the position now.
    bool step();
    // Records that the bar was told the current position.
    void told() { lastTold_ = position_; }

    long position() const { return position_; }
    long lastTold() const { return lastTold_; }
    // Where the bar's drawn end lies for a position: the control's rounded scaling.
    long drawnEnd(long position) const;

private:
    long total_;
    long length_;
    long position_ = 0;
    long lastTold_ = 0;
};
