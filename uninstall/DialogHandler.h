// The uninstaller's dialog objects: a factory passed as the dialog parameter creates the handler
// when the dialog initialises; one shared dialog procedure dispatches to it.
//
// No exception may unwind through the dialog procedure: one that a handler throws is stored in
// the factory, the dialog ends, and showDialog rethrows it where the modal loop returned.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

namespace uninstall {

class DialogFactory;

class DialogHandler {
public:
    virtual ~DialogHandler() = default;

    HWND window() const { return window_; }

    // WM_INITDIALOG.
    virtual void onInit() {}
    // WM_COMMAND, and every message from WM_USER up with the halves of its first parameter.
    // true when taken; false leaves it to the default dialog handling.
    virtual bool onCommand(int id, int code) {
        (void)id;
        (void)code;
        return false;
    }
    virtual bool onNotify(const NMHDR& header) {
        (void)header;
        return false;
    }
    virtual void onTimer(UINT_PTR id) { (void)id; }
    // WM_DESTROY; the handler is freed right after.
    virtual void onDestroy() {}

protected:
    void end(INT_PTR result) { ::EndDialog(window_, result); }
    void setText(int id, const std::string& text) { ::SetDlgItemTextA(window_, id, text.c_str()); }
    void enable(int id, bool on) { ::EnableWindow(::GetDlgItem(window_, id), on ? TRUE : FALSE); }
    void show(int id, bool on) { ::ShowWindow(::GetDlgItem(window_, id), on ? SW_SHOW : SW_HIDE); }
    // Places the dialog in the middle of the desktop without resizing or activating it.
    void centre();

private:
    friend INT_PTR CALLBACK dialogProcedure(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    DialogFactory* factory_ = nullptr;
};

class DialogFactory {
public:
    virtual ~DialogFactory() = default;
    virtual std::unique_ptr<DialogHandler> create() = 0;

    // What a handler threw, carried out of the dialog procedure.
    std::exception_ptr error;
};

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog template modally and returns its result. Rethrows what a handler threw;
// throws WinException "Can't create dialog" when the dialog cannot be made at all, since
// the hidden main window would otherwise wait for a result that never comes.
INT_PTR showDialog(int templateId, HWND owner, DialogFactory& factory);

// A factory for handlers built from one argument.
template <typename Handler, typename Arg>
class FactoryOf : public DialogFactory {
public:
    explicit FactoryOf(Arg& arg) : arg_(arg) {}
    std::unique_ptr<DialogHandler> create() override { return std::make_unique<Handler>(arg_); }

private:
    Arg& arg_;
};

// The centred position of a w by h window on the desktop.
POINT centredOnDesktop(int w, int h);

}  // namespace uninstall
