// The shared dialog procedure and the modal run that carries handler exceptions out.
#include "uninstall/DialogHandler.h"

#include "common/WinException.h"
#include "uninstall/Centring.h"
#include "uninstall/ErrorCarrier.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

// Runs modal dialogs whose handler objects hang in the window's DWLP_USER slot. runModalDialog
// passes the factory as the creation parameter; WM_INITDIALOG makes the handler from it, later
// messages are dispatched to that handler, and WM_DESTROY empties the slot and deletes it. An
// exception from a handler is parked in the carrier until the modal loop has returned to
// runModalDialog, which throws it again.
DialogHandler* handlerOf(HWND dialog) {
    return reinterpret_cast<DialogHandler*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        const auto* factory = reinterpret_cast<const DialogFactory*>(l);
        DialogHandler* handler = factory->createHandler(dialog).release();
        ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(handler));
        // The slot is filled before this call, so messages sent during initialisation find the
        // handler, and WM_DESTROY still frees it if the call throws.
        handler->onInitDialog(dialog);
        return TRUE;
    }
    DialogHandler* handler = handlerOf(dialog);
    // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, and WM_NCDESTROY comes after
    // the slot is emptied.
    if (handler == nullptr) return FALSE;
    switch (message) {
    case WM_COMMAND: return handler->onCommand(dialog, LOWORD(w), HIWORD(w)) ? TRUE : FALSE;
    case WM_NOTIFY: return handler->onNotify(dialog, w, l) ? TRUE : FALSE;
    case WM_TIMER: handler->onTimer(dialog, w); return TRUE;
    case WM_DESTROY: {
        ::SetWindowLongPtrA(dialog, DWLP_USER, 0);
        // Taking ownership first deletes the handler even when onDestroy throws.
        std::unique_ptr<DialogHandler> owned(handler);
        owned->onDestroy(dialog);
        return TRUE;
    }
    default:
        if (message >= WM_USER)
            return handler->onCommand(dialog, LOWORD(w), HIWORD(w)) ? TRUE : FALSE;
        return FALSE;
    }
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    try {
        return dispatch(dialog, message, w, l);
    } catch (...) {
        // Nothing may unwind into the system's dialog manager: park the error, end this
        // dialog's modal loop, and let runModalDialog rethrow it.
        carried::storeCurrent();
        if (message != WM_DESTROY) ::EndDialog(dialog, -1);
        return TRUE;
    }
}

}  // namespace

INT_PTR runModalDialog(int templateId, HWND owner, const DialogFactory& factory) {
    const INT_PTR result = ::DialogBoxParamA(instance(), MAKEINTRESOURCEA(templateId), owner,
                                             &dialogProcedure, reinterpret_cast<LPARAM>(&factory));
    // Must precede the -1 test: a carried exception also ends the dialog with -1, and the
    // handler's own error would be lost behind the creation message.
    carried::rethrowIfPending();
    if (result == -1) throw WinException("Can't create dialog");
    return result;
}

void centreOnDesktop(HWND dialog) {
    RECT own{}, desk{};
    ::GetWindowRect(dialog, &own);
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    // A dialog 400 wide on a desktop from 0 to 1920 gets 0 + (1920 - 400 - 0) / 2 = 760.
    const int x = centredEdge(desk.left, desk.right, own.right - own.left);
    const int y = centredEdge(desk.top, desk.bottom, own.bottom - own.top);
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace uninstall
