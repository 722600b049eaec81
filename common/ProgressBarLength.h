// The length in pixels a progress-bar control draws its bar on, for DrawnProgress.
#pragma once

#include <windows.h>

// The client area less the one-pixel inset the (unthemed) control leaves on each side; 0, so
// that every step is drawn, when the bar cannot be measured.
inline long progressBarLength(HWND bar) {
    RECT client;
    if (!::GetClientRect(bar, &client)) return 0;
    return client.right - client.left - 2;
}
