// SplashPopup: creation, centring and painting.
#include "setup/SplashPopup.h"

#include "common/ScreenDpi.h"
#include "common/WinHandles.h"
#include "setup/ProcessState.h"

namespace {
// Shows a picture in a popup without a caption, centred on the primary screen. load must come
// before show, which takes the window size from the picture and keeps the drawn size in size_ for
// onPaint.
constexpr DWORD kStyle = WS_POPUP;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
}  // namespace

bool SplashPopup::load(const std::string& path) { return picture_.load(path); }

bool SplashPopup::show(HWND owner) {
    size_ = picture_.drawnSize(dpi::forScreen(screenDpi()));
    RECT frame{0, 0, size_.cx, size_.cy};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    // The frame grows outwards from 0, so left turns negative: a picture 400 wide with a 3-pixel
    // frame spans -3 to 403, giving 406.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (!create(setup::kSplashClassName, "", kStyle, kExStyle, 0, 0, width, height, owner, nullptr))
        return false;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    ::SetWindowPos(window(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window(), SW_SHOW);
    ::UpdateWindow(window());
    return true;
}

void SplashPopup::hide() {
    if (window()) ::ShowWindow(window(), SW_HIDE);
}

void SplashPopup::onPaint() {
    win::PaintScope paint(window());
    picture_.render(paint.dc(), 0, 0, size_);
}
