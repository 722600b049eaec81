// Paints the background window's picture: the colour fill or gradient and the heading,
// subheading and footer lines, all from the SW settings.
#pragma once

#include <windows.h>

class SetupConfig;

namespace background {

// Copies a solid brush of colour over the rectangle (pattern copy).
void fillRect(HDC dc, int x, int y, int width, int height, COLORREF colour);

// The band fill of BackgroundLayout's gradientBands over the rectangle.
void gradient(HDC dc, int x, int y, int width, int height, COLORREF from, COLORREF to);

// The whole picture for a client area of width x height into dc (a memory context on a bitmap
// of that size), with the fonts' pixel heights and the lines' distances, given for 96 dpi,
// scaled for dotsPerInch. Leaves the context's font, alignment, colours and background mode as
// they were.
void paintBackground(HDC dc, int width, int height, const SetupConfig& config, int dotsPerInch);

}  // namespace background
