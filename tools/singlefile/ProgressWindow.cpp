// The unpacking window (see ProgressWindow.h), drawn with GDI alone: the single file imports
// only libraries Windows always loads from its own folder, so it uses no common control.
#include "tools/singlefile/ProgressWindow.h"

#include "common/WinHandles.h"

#include <algorithm>

namespace singlefile {

namespace {

const char kClassName[] = "OrmSetupUnpack";
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 86;
constexpr int kMargin = 16;

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance, const std::string& title)
    : line_(title.empty() ? "Preparing the installation..."
                          : "Preparing the installation of " + title + "...") {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ProgressWindow::procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_WAIT);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExA(&windowClass);  // a failure shows as a failed creation below

    // No system menu: the unpacking cannot be interrupted halfway, and it is quick.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const std::string caption = title.empty() ? "Setup" : title + " Setup";
    window_ = ::CreateWindowExA(WS_EX_APPWINDOW, kClassName, caption.c_str(), style,
                                work.left + (work.right - work.left - width) / 2,
                                work.top + (work.bottom - work.top - height) / 2, width, height,
                                nullptr, nullptr, instance, this);
    if (!window_) return;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
}

ProgressWindow::~ProgressWindow() {
    if (window_) ::DestroyWindow(window_);
}

RECT ProgressWindow::barRect() const { return RECT{kMargin, 48, kClientWidth - kMargin, 66}; }

void ProgressWindow::show(std::uint64_t done, std::uint64_t total) {
    if (!window_) return;
    const RECT bar = barRect();
    const long inner = bar.right - bar.left - 2;
    const long drawn =
        total == 0 ? inner : static_cast<long>(std::min(done, total) * inner / total);
    if (drawn != drawn_) {
        drawn_ = drawn;
        ::InvalidateRect(window_, &bar, FALSE);
    }
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void ProgressWindow::paint() {
    win::PaintScope paint(window_);
    HDC dc = paint.dc();
    RECT text{kMargin, 16, kClientWidth - kMargin, 40};
    win::SelectScope font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(dc, line_.c_str(), static_cast<int>(line_.size()), &text,
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

    RECT bar = barRect();
    ::DrawEdge(dc, &bar, BDR_SUNKENOUTER, BF_RECT);
    RECT filled{bar.left + 1, bar.top + 1, bar.left + 1 + drawn_, bar.bottom - 1};
    RECT empty{filled.right, bar.top + 1, bar.right - 1, bar.bottom - 1};
    ::FillRect(dc, &filled, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::FillRect(dc, &empty, ::GetSysColorBrush(COLOR_WINDOW));
}

LRESULT CALLBACK ProgressWindow::procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    // Nothing here throws; the guard keeps any exception from crossing the system's frames.
    try {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<ProgressWindow*>(
                reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
            ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        switch (message) {
        case WM_PAINT:
            if (self) {
                self->window_ = window;
                self->paint();
                return 0;
            }
            break;
        case WM_CLOSE: return 0;  // the window goes when the unpacking is done
        default: break;
        }
    } catch (...) {
    }
    return ::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace singlefile
