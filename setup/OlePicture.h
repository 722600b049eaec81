// A picture file decoded by the system's OLE picture loader (bitmap, JPEG, GIF, icon,
// metafile), shown at its natural size scaled for the screen's DPI. Used by the splash and the
// pages' left picture.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <string>

#include "common/DpiScale.h"
#include "common/WinHandles.h"

class OlePicture {
public:
    // Reads the whole file into memory and hands it to the loader as a stream. False (and
    // nothing loaded) when the file cannot be read or decoded. Needs COM on this thread.
    bool load(const std::string& path);
    void release();
    bool loaded() const { return static_cast<bool>(picture_); }

    // Natural size in screen pixels: the picture's size in hundredths of a millimetre times
    // the screen's pixels per logical inch, divided by 2540; 0 x 0 when nothing is loaded.
    SIZE naturalSize() const { return size_; }

    // The size to draw it at for a scale from 96 dpi. A picture made of pixels (bitmap, JPEG,
    // GIF, icon) is given its physical size from the screen's DPI when it is decoded, so its
    // natural size is its pixel size at any DPI and it takes the scale; a metafile's physical
    // size is its own, and its natural size has grown with the DPI already.
    SIZE drawnSize(const dpi::Scale& scale) const;

    // Draws the picture at size with its top-left corner at (x, y); stretched smoothly when the
    // size is not the natural one.
    void render(HDC dc, int x, int y, SIZE size) const;

private:
    win::ComPtr<IPicture> picture_;
    OLE_XSIZE_HIMETRIC widthHimetric_ = 0;
    OLE_YSIZE_HIMETRIC heightHimetric_ = 0;
    SIZE size_{0, 0};
    bool pixels_ = false;  // a bitmap or an icon, not a metafile
};
