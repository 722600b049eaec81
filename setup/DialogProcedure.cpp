// The shared dialog procedure and the modal run that carries handler exceptions out.
#include "setup/DialogHandler.h"

#include "common/WinException.h"
#include "setup/ErrorCarrier.h"
#include "setup/ProcessState.h"

namespace {

// Ties a handler object's life to its dialog window. runModalDialog sends the factory through the
// creation parameter, WM_INITDIALOG turns it into a handler kept in DWLP_USER, and WM_DESTROY
// deletes that handler. Outside that span the slot is null, so dispatch tests the handler before
// using it. A handler's exception is parked until the modal loop has ended, then leaves through
// runModalDialog.
DialogHandler* handlerOf(HWND dialog) {
    return reinterpret_cast<DialogHandler*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    DialogHandler* handler = handlerOf(dialog);
    // Messages from WM_USER up are offered to onCommand first: w = 0x000103EB gives id 1003 and
    // code 1. If it declines, the switch answers FALSE.
    if (message >= WM_USER && handler && handler->onCommand(dialog, LOWORD(w), HIWORD(w)))
        return TRUE;

    switch (message) {
    case WM_INITDIALOG: {
        const auto* factory = reinterpret_cast<const DialogFactory*>(l);
        std::unique_ptr<DialogHandler> created = factory->createHandler(dialog);
        // The slot takes ownership before onInitDialog runs, so messages sent meanwhile reach the
        // handler, and WM_DESTROY still deletes it if onInitDialog throws.
        handler = created.release();
        ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(handler));
        return handler->onInitDialog(dialog) ? TRUE : FALSE;
    }
    case WM_COMMAND:
        return handler && handler->onCommand(dialog, LOWORD(w), HIWORD(w)) ? TRUE : FALSE;
    case WM_NOTIFY: return handler && handler->onNotify(dialog, w, l) ? TRUE : FALSE;
    case WM_TIMER:
        if (handler) handler->onTimer(dialog, w);
        return TRUE;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // The control named in the request draws itself.
        UINT id = message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlID
                                         : reinterpret_cast<MEASUREITEMSTRUCT*>(l)->CtlID;
        HWND control = ::GetDlgItem(dialog, static_cast<int>(id));
        return control ? ::SendMessageA(control, message, w, l) : FALSE;
    }
    case WM_CTLCOLORSTATIC:
        // A subclassed static control chooses its own colours; the answer is a brush.
        return ::SendMessageA(reinterpret_cast<HWND>(l), message, w, l);
    case WM_DESTROY:
        if (handler) {
            // Frees the handler even if onDestroy throws; the slot is emptied first so later
            // messages no longer find it.
            std::unique_ptr<DialogHandler> owned(handler);
            ::SetWindowLongPtrA(dialog, DWLP_USER, 0);
            owned->onDestroy(dialog);
        }
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    try {
        return dispatch(dialog, message, w, l);
    } catch (...) {
        // Nothing may unwind into the system's dialog manager: park the error, end this
        // dialog's modal loop, and let runModalDialog rethrow it.
        carried::storeCurrent();
        if (message != WM_DESTROY) ::EndDialog(dialog, 0);
        return FALSE;
    }
}

}  // namespace

INT_PTR runModalDialog(int templateId, HWND owner, const DialogFactory& factory) {
    INT_PTR result = ::DialogBoxParamA(setup::instance(), MAKEINTRESOURCEA(templateId), owner,
                                       &dialogProcedure, reinterpret_cast<LPARAM>(&factory));
    // With an error pending, -1 is not reported as a creation failure, so the handler's own
    // exception is the one rethrown.
    if (result == -1 && !carried::pending()) throw WinException("Can't create dialog");
    carried::rethrowIfPending();
    return result;
}

void centreOnDesktop(HWND dialog) {
    RECT own{}, desk{};
    ::GetWindowRect(dialog, &own);
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    // Half the spare width goes on each side: a dialog 500 wide on a desktop 1920 wide starts 710
    // from its left edge.
    int x = desk.left + ((desk.right - desk.left) - width) / 2;
    int y = desk.top + ((desk.bottom - desk.top) - height) / 2;
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
