// A dialog's bitmap pictures (static controls with SS_BITMAP: the pages' side picture, the
// uninstaller's side picture and check marks), drawn for 96 dpi and shown scaled for the
// screen's. The dialog units of a template grow with the font at a higher DPI; a bitmap does
// not, since these programs are DPI aware and the system stretches nothing for them.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "common/DpiScale.h"
#include "common/WinHandles.h"

// The scale from 96 dpi for a picture that fills a room of dialog's template: the screen's
// dotsPerInch over 96, but no more than the dialog's units grew against its font at 96 dpi
// (dpi::forDialog), measured as the dialog manager measures them.
dpi::Scale dialogPictureScale(HWND dialog, int dotsPerInch);

class DialogPictures {
public:
    DialogPictures() = default;
    ~DialogPictures() { restore(); }
    DialogPictures(const DialogPictures&) = delete;
    DialogPictures& operator=(const DialogPictures&) = delete;

    // Gives every bitmap static of dialog a copy of its picture scaled by
    // dialogPictureScale (one copy for controls that share a picture). At 96 dpi nothing is
    // touched, so the standard screen shows every pixel as before. A picture the system cannot
    // stretch stays as it is.
    void scale(HWND dialog, int dotsPerInch);
    // Gives each control its own picture back, while the controls still exist: what a control
    // frees or keeps at its end is then what it was given. The copies stay until destruction.
    void restore();

private:
    struct Swap {
        HWND control;
        HBITMAP original;
    };
    std::vector<Swap> swaps_;
    std::vector<std::pair<HBITMAP, win::Bitmap>> copies_;  // original -> its scaled copy
};
