// Scaling a dialog's bitmap statics for the screen's DPI.
#include "common/DialogPictures.h"

#include "common/DpiScale.h"
#include "common/ScreenDpi.h"

namespace {

bool isBitmapStatic(HWND control) {
    char name[16] = {};
    if (!::GetClassNameA(control, name, sizeof name) || ::lstrcmpiA(name, "Static") != 0)
        return false;
    return (::GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

}  // namespace

void DialogPictures::scale(HWND dialog, int dotsPerInch) {
    if (!dpi::scales(dotsPerInch)) return;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        if (!isBitmapStatic(control)) continue;
        const auto original =
            reinterpret_cast<HBITMAP>(::SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (!original) continue;
        HBITMAP copy = nullptr;
        for (const auto& known : copies_) {
            if (known.first == original) copy = known.second.get();
        }
        if (!copy) {
            BITMAP size{};
            if (!::GetObjectA(original, sizeof size, &size)) continue;
            win::Bitmap made = stretchedBitmap(original, dpi::scale(size.bmWidth, dotsPerInch),
                                               dpi::scale(size.bmHeight, dotsPerInch));
            if (!made) continue;
            copy = made.get();
            copies_.emplace_back(original, std::move(made));
        }
        // The control takes the copy's size, as it took the template picture's.
        ::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(copy));
        swaps_.push_back({control, original});
    }
}

void DialogPictures::restore() {
    for (const Swap& swap : swaps_) {
        if (::IsWindow(swap.control))
            ::SendMessageA(swap.control, STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(swap.original));
    }
    swaps_.clear();
}
