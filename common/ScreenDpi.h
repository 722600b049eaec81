// The screen's dots per inch as this process sees it, and the smooth stretching that draws a
// 96-dpi picture at its scaled size (common/DpiScale.h has the arithmetic).
#pragma once

#include <windows.h>

#include "common/WinHandles.h"

// LOGPIXELSX of the screen, read on the first call and kept: a process keeps the DPI it started
// with, so one reading serves all its windows. 96 when the screen gives no answer.
int screenDpi();

// A new bitmap of width x height holding source stretched with the system's halftone filter;
// empty when source is not a bitmap or the system refuses.
win::Bitmap stretchedBitmap(HBITMAP source, int width, int height);

// Halftone stretching on a device context for the scope's lifetime; the old mode and brush
// origin are put back at its end. Plain copies stay exact: the mode changes only stretching.
class SmoothStretch {
public:
    explicit SmoothStretch(HDC dc);
    ~SmoothStretch();
    SmoothStretch(const SmoothStretch&) = delete;
    SmoothStretch& operator=(const SmoothStretch&) = delete;

private:
    HDC dc_;
    int oldMode_;
    POINT oldOrigin_{0, 0};
};
