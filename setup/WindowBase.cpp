// WindowBase: class registration, creation and the shared window procedure.
#include "setup/WindowBase.h"

#include "common/ErrorCarrier.h"
#include "common/WinException.h"
#include "setup/ProcessState.h"

// Ties a C++ object to a window so that messages reach its virtual handlers. The window class must
// be registered before create, which hands the object to the system; the procedure picks it up in
// WM_CREATE and stores it in the window's user data once onCreate has succeeded. From then on
// messages go through dispatch, until WM_DESTROY or the destructor clears the pointer. An
// exception from a handler is stored and the message loop is told to end.
WindowBase::~WindowBase() {
    if (window_) {
        stopTimer();
        // Detach first: the window's last messages must not reach a half-destroyed object.
        ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
        window_ = nullptr;
    }
}

void WindowBase::registerClass(const char* className, HICON icon, HICON smallIcon) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &WindowBase::procedure;
    wc.hInstance = setup::instance();
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Never used: erasing is suppressed, the windows paint every pixel themselves.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(1);
    wc.lpszClassName = className;
    if (!::RegisterClassExA(&wc)) throw WinException("RegisterClassEx");
}

HWND WindowBase::create(const char* className, const char* caption, DWORD style, DWORD exStyle,
                        int x, int y, int width, int height, HWND parent, HMENU menu) {
    // The result is null on failure, also when onCreate returns false or throws, because WM_CREATE
    // then answers -1.
    return ::CreateWindowExA(exStyle, className, caption, style, x, y, width, height, parent, menu,
                             setup::instance(), this);
}

void WindowBase::startTimer(UINT_PTR id, UINT milliseconds) {
    // An object has one timer at a time, so starting another ends the earlier one. The id must not
    // be 0, since 0 in timer_ stands for no timer.
    stopTimer();
    if (window_ && ::SetTimer(window_, id, milliseconds, nullptr)) timer_ = id;
}

void WindowBase::stopTimer() {
    if (timer_ && window_) ::KillTimer(window_, timer_);
    timer_ = 0;
}

LRESULT CALLBACK WindowBase::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    try {
        if (message == WM_CREATE) {
            auto* self =
                static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
            // Set before onCreate, so that the handler can already use the window.
            self->window_ = window;
            bool created = false;
            try {
                created = self->onCreate();
            } catch (...) {
                self->window_ = nullptr;
                throw;
            }
            if (!created) {
                // The system destroys the window after a failed creation; the handle is forgotten
                // here so that the destructor does not destroy it again.
                self->window_ = nullptr;
                return -1;
            }
            ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            return 0;
        }
        auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // Messages such as WM_NCCREATE come before the pointer is stored, and WM_NCDESTROY comes
        // after it has been cleared.
        if (!self) return ::DefWindowProcA(window, message, w, l);
        return self->dispatch(window, message, w, l);
    } catch (...) {
        // Nothing may unwind into the system: park the error and end the message loop, whose
        // caller rethrows it.
        carried::storeCurrent();
        ::PostQuitMessage(0);
        return message == WM_CREATE ? -1 : 0;
    }
}

LRESULT WindowBase::dispatch(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_DESTROY:
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        onDestroy();
        return 0;
    case WM_SIZE: onSize(LOWORD(l), HIWORD(l)); return 0;
    case WM_PAINT: onPaint(); return 0;
    case WM_ERASEBKGND: onEraseBackground(); return 1;
    case WM_NOTIFY: onNotify(w, l); return 0;
    // The command id alone is passed on; the notification code and the control's handle are
    // dropped.
    case WM_COMMAND: onCommand(LOWORD(w), 0, 0); return 0;
    case WM_TIMER: onTimer(); return 0;
    default:
        // A command may also arrive as a message of its own, with the message number as its id;
        // its parameters are not passed on.
        if (message >= WM_USER) {
            onCommand(message, 0, 0);
            return 0;
        }
        return ::DefWindowProcA(window, message, w, l);
    }
}
