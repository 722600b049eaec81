// The hidden main window and its generic window procedure.
#include "uninstall/MainWindow.h"

#include "common/ErrorCarrier.h"
#include "common/WinException.h"
#include "uninstall/ConfirmDialog.h"
#include "uninstall/RemovalDialog.h"
#include "uninstall/UninstallIds.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

// Drives the removal as a chain of commands posted to one hidden window. onCommand runs a dialog
// and posts its result as the next message number; windowProcedure hands messages from WM_USER up
// back to onCommand, so a result that is to continue the chain must be a command number in that
// range. An exception from a command is parked in the carrier and the window destroyed, which
// posts the quit message. registerClass has to run before create.
const char kMainWindowClass[] = "OrmBuilder";

MainWindow::MainWindow(const std::string& applicationFolder) { document_.open(applicationFolder); }

MainWindow::~MainWindow() {
    // window_ is not reset when the window closes by itself, hence the IsWindow test. The slot is
    // emptied first so that no message sent during destruction reaches this object.
    if (window_ != nullptr && ::IsWindow(window_)) {
        ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

void MainWindow::registerClass(HICON large, HICON small) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance();
    windowClass.hIcon = large;
    windowClass.hIconSm = small;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszClassName = kMainWindowClass;
    if (::RegisterClassExA(&windowClass) == 0) throw WinException("RegisterClassEx");
}

void MainWindow::create() {
    win::Menu menu(::LoadMenuA(instance(), MAKEINTRESOURCEA(IDM_UN_MAIN)));
    const std::string title = document_.text(TXT_UN_MAIN_TITLE);
    window_ =
        ::CreateWindowExA(0, kMainWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          0, 0, 200, 46, nullptr, menu.get(), instance(), this);
    if (window_ == nullptr) throw WinException("Can't create application window");
    menu.release();  // the window destroys it
}

void MainWindow::onCommand(int id) {
    switch (id) {
    case CMD_UN_CONFIRM: {
        DialogFactoryFor<ConfirmDialog, UninstallDocument> confirm(document_);
        const INT_PTR result = runModalDialog(instance(), IDD_UN_CONFIRM, nullptr, confirm);
        ::PostMessageA(window_, static_cast<UINT>(result), 0, 0);
        break;
    }
    case CMD_UN_REMOVE: {
        DialogFactoryFor<RemovalDialog, UninstallDocument> removal(document_);
        const INT_PTR result = runModalDialog(instance(), IDD_UN_REMOVAL, nullptr, removal);
        ::PostMessageA(window_, static_cast<UINT>(result), 0, 0);
        break;
    }
    case CMD_UN_QUIT:
    case IDM_UN_EXIT: ::PostMessageA(window_, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
        return 0;
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    case WM_PAINT: ::ValidateRect(window, nullptr); return 0;
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    const bool command = message == WM_COMMAND || message >= WM_USER;
    // self is null for messages sent before WM_CREATE, such as WM_NCCREATE, and once the
    // destructor has emptied the slot.
    if (self != nullptr && command) {
        try {
            // WM_COMMAND carries its id in the low half of wParam; for the others the message
            // number itself is the command.
            self->onCommand(message == WM_COMMAND ? LOWORD(wParam) : static_cast<int>(message));
        } catch (...) {
            // Carried out to the entry, which reports it; closing ends the message loop.
            carried::storeCurrent();
            ::DestroyWindow(window);
        }
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace uninstall
