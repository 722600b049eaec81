// Reading the screen's DPI once; stretching pictures smoothly.
#include "common/ScreenDpi.h"

int screenDpi() {
    static const int dpi = [] {
        win::WindowDc screen(nullptr);
        const int read = screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
        return read > 0 ? read : 96;
    }();
    return dpi;
}

SmoothStretch::SmoothStretch(HDC dc) : dc_(dc), oldMode_(::SetStretchBltMode(dc, HALFTONE)) {
    // Halftone stretching needs the brush origin set again after the mode, or the system's
    // dither pattern starts out of line.
    ::SetBrushOrgEx(dc_, 0, 0, &oldOrigin_);
}

SmoothStretch::~SmoothStretch() {
    if (oldMode_) ::SetStretchBltMode(dc_, oldMode_);
    ::SetBrushOrgEx(dc_, oldOrigin_.x, oldOrigin_.y, nullptr);
}

win::Bitmap stretchedBitmap(HBITMAP source, int width, int height) {
    BITMAP info{};
    if (!source || width <= 0 || height <= 0 || !::GetObjectA(source, sizeof info, &info))
        return win::Bitmap();
    win::WindowDc screen(nullptr);
    if (!screen.get()) return win::Bitmap();
    win::Bitmap copy(::CreateCompatibleBitmap(screen.get(), width, height));
    win::MemoryDc from(::CreateCompatibleDC(screen.get()));
    win::MemoryDc to(::CreateCompatibleDC(screen.get()));
    if (!copy || !from || !to) return win::Bitmap();
    bool drawn;
    {
        win::SelectScope selectSource(from.get(), source);
        win::SelectScope selectCopy(to.get(), copy.get());
        SmoothStretch smooth(to.get());
        drawn = ::StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, info.bmWidth,
                             info.bmHeight, SRCCOPY) != FALSE;
    }
    return drawn ? std::move(copy) : win::Bitmap();
}
