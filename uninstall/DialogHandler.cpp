// The shared dialog procedure of the uninstaller's dialog objects.
#include "uninstall/DialogHandler.h"

#include "common/WinException.h"
#include "uninstall/Centring.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

POINT centredOnDesktop(int w, int h) {
    RECT desk{};
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    return POINT{centredEdge(desk.left, desk.right, w), centredEdge(desk.top, desk.bottom, h)};
}

void DialogHandler::centre() {
    RECT r{};
    ::GetWindowRect(window_, &r);
    const POINT at = centredOnDesktop(r.right - r.left, r.bottom - r.top);
    ::SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

DialogHandler* handlerOf(HWND window) {
    return reinterpret_cast<DialogHandler*>(::GetWindowLongPtrA(window, DWLP_USER));
}

}  // namespace

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogFactory* factory = nullptr;
    try {
        if (message == WM_INITDIALOG) {
            factory = reinterpret_cast<DialogFactory*>(lParam);
            std::unique_ptr<DialogHandler> created = factory->create();
            created->window_ = window;
            created->factory_ = factory;
            DialogHandler* handler = created.release();
            ::SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(handler));
            handler->onInit();
            return TRUE;
        }
        DialogHandler* handler = handlerOf(window);
        if (handler == nullptr) return FALSE;
        factory = handler->factory_;
        switch (message) {
        case WM_COMMAND: return handler->onCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_NOTIFY:
            return handler->onNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
        case WM_TIMER: handler->onTimer(wParam); return TRUE;
        case WM_DESTROY:
            ::SetWindowLongPtrA(window, DWLP_USER, 0);
            {
                std::unique_ptr<DialogHandler> owned(handler);
                owned->onDestroy();
            }
            return TRUE;
        default:
            if (message >= WM_USER)
                return handler->onCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
            return FALSE;
        }
    } catch (...) {
        if (factory != nullptr && !factory->error) factory->error = std::current_exception();
        if (message != WM_DESTROY) ::EndDialog(window, -1);
        return TRUE;
    }
}

INT_PTR showDialog(int templateId, HWND owner, DialogFactory& factory) {
    const INT_PTR result = ::DialogBoxParamA(instance(), MAKEINTRESOURCEA(templateId), owner,
                                             dialogProcedure, reinterpret_cast<LPARAM>(&factory));
    if (factory.error) std::rethrow_exception(factory.error);
    if (result == -1) throw WinException("Can't create dialog");
    return result;
}

}  // namespace uninstall
