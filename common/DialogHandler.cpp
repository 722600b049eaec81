// The shared dialog procedure, the item helpers and the modal run that carries handler
// exceptions out.
#include "common/DialogHandler.h"

#include <vector>

#include "common/Centring.h"
#include "common/ErrorCarrier.h"
#include "common/ScreenDpi.h"
#include "common/WinException.h"

namespace {

DialogHandler* handlerOf(HWND dialog) {
    return reinterpret_cast<DialogHandler*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR initialise(HWND dialog, const DialogFactory& factory) {
    DialogHandler* handler = factory.createHandler(dialog).release();
    ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(handler));
    const bool systemFocus = handler->onInitDialog(dialog);
    handler->pictures().scale(dialog, screenDpi());
    return systemFocus ? TRUE : FALSE;
}

// The control named in an owner-draw request draws (or measures) itself.
INT_PTR reflectOwnerDraw(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    const UINT id = message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlID
                                           : reinterpret_cast<MEASUREITEMSTRUCT*>(l)->CtlID;
    HWND control = ::GetDlgItem(dialog, static_cast<int>(id));
    return control ? ::SendMessageA(control, message, w, l) : FALSE;
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_INITDIALOG: return initialise(dialog, *reinterpret_cast<const DialogFactory*>(l));
    // Reflected whether or not a handler exists yet: an owner-drawn list is measured while the
    // template's controls are created, before WM_INITDIALOG.
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return reflectOwnerDraw(dialog, message, w, l);
    // The answer is a brush, chosen by the static control itself.
    case WM_CTLCOLORSTATIC: return ::SendMessageA(reinterpret_cast<HWND>(l), message, w, l);
    default: break;
    }
    DialogHandler* handler = handlerOf(dialog);
    if (!handler) return FALSE;
    if (message >= WM_USER && handler->onCommand(dialog, LOWORD(w), HIWORD(w))) return TRUE;

    switch (message) {
    case WM_COMMAND: return handler->onCommand(dialog, LOWORD(w), HIWORD(w)) ? TRUE : FALSE;
    case WM_NOTIFY: return handler->onNotify(dialog, w, l) ? TRUE : FALSE;
    case WM_TIMER: handler->onTimer(dialog, w); return TRUE;
    case WM_DESTROY: {
        std::unique_ptr<DialogHandler> owned(handler);
        ::SetWindowLongPtrA(dialog, DWLP_USER, 0);
        owned->onDestroy(dialog);
        owned->pictures().restore();
        return FALSE;
    }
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
        if (message != WM_DESTROY) ::EndDialog(dialog, -1);
        return FALSE;
    }
}

}  // namespace

void DialogHandler::setCaption(const std::string& text) { ::SetWindowTextA(window_, text.c_str()); }

void DialogHandler::setText(int id, const std::string& text) {
    ::SetDlgItemTextA(window_, id, text.c_str());
}

std::string DialogHandler::text(int id, int maxLength) const {
    std::vector<char> buffer(static_cast<std::size_t>(maxLength) + 1, '\0');
    // The size counts the terminator; the answer does not.
    const UINT length = ::GetDlgItemTextA(window_, id, buffer.data(), maxLength + 1);
    return std::string(buffer.data(), length);
}

void DialogHandler::enable(int id, bool on) { ::EnableWindow(item(id), on ? TRUE : FALSE); }

void DialogHandler::show(int id, bool on) { ::ShowWindow(item(id), on ? SW_SHOW : SW_HIDE); }

void DialogHandler::check(int id, bool on) {
    ::CheckDlgButton(window_, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool DialogHandler::checked(int id) const {
    return ::IsDlgButtonChecked(window_, id) == BST_CHECKED;
}

void DialogHandler::focus(int id) { ::SetFocus(item(id)); }

LRESULT DialogHandler::send(int id, UINT message, WPARAM w, LPARAM l) const {
    return ::SendDlgItemMessageA(window_, id, message, w, l);
}

void DialogHandler::end(INT_PTR result) { ::EndDialog(window_, result); }

INT_PTR runModalDialog(HINSTANCE module, int templateId, HWND owner, const DialogFactory& factory) {
    const INT_PTR result = ::DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), owner,
                                             &dialogProcedure, reinterpret_cast<LPARAM>(&factory));
    carried::rethrowIfPending();
    if (result == -1) throw WinException("Can't create dialog");
    return result;
}

void centreOnDesktop(HWND dialog) {
    RECT own{}, desk{};
    ::GetWindowRect(dialog, &own);
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    const int x = centredEdge(desk.left, desk.right, own.right - own.left);
    const int y = centredEdge(desk.top, desk.bottom, own.bottom - own.top);
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
