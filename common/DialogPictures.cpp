// Scaling a dialog's bitmap statics for the screen's DPI.
#include "common/DialogPictures.h"

#include "common/ScreenDpi.h"

namespace {

bool isBitmapStatic(HWND control) {
    char name[16] = {};
    if (!::GetClassNameA(control, name, sizeof name) || ::lstrcmpiA(name, "Static") != 0)
        return false;
    return (::GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

// What 4 by 8 dialog units of dialog measure in pixels.
dpi::Units unitsNow(HWND dialog) {
    RECT r{0, 0, 4, 8};
    if (!::MapDialogRect(dialog, &r)) return dpi::Units{0, 0};
    return dpi::Units{r.right, r.bottom};
}

// The same for the dialog's font made for 96 dpi: the average width of the 52 letters
// (rounded) and the font's height, as the dialog manager computes its base units.
dpi::Units unitsAtStandard(HWND dialog, int dotsPerInch) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    if (!font || !::GetObjectA(font, sizeof description, &description) || description.lfHeight >= 0)
        return dpi::Units{0, 0};
    // A template gives its font in whole points; the height at 96 dpi is taken from those, not
    // from the pixels, which were rounded at this DPI.
    const int points = ::MulDiv(-description.lfHeight, 72, dotsPerInch);
    description.lfHeight = -::MulDiv(points, dpi::kStandard, 72);
    win::Font standard(::CreateFontIndirectA(&description));
    win::WindowDc screen(nullptr);
    if (!standard || !screen.get()) return dpi::Units{0, 0};
    win::SelectScope select(screen.get(), standard.get());
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    TEXTMETRICA metrics{};
    if (!::GetTextExtentPoint32A(screen.get(), kLetters, 52, &extent) ||
        !::GetTextMetricsA(screen.get(), &metrics))
        return dpi::Units{0, 0};
    return dpi::Units{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

}  // namespace

dpi::Scale dialogPictureScale(HWND dialog, int dotsPerInch) {
    const dpi::Scale screen = dpi::forScreen(dotsPerInch);
    if (screen.identity()) return screen;
    return dpi::forDialog(dotsPerInch, unitsAtStandard(dialog, dotsPerInch), unitsNow(dialog));
}

void DialogPictures::scale(HWND dialog, int dotsPerInch) {
    const dpi::Scale factor = dialogPictureScale(dialog, dotsPerInch);
    if (factor.identity()) return;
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
            win::Bitmap made =
                stretchedBitmap(original, factor.apply(size.bmWidth), factor.apply(size.bmHeight));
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
