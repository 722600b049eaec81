// The dialog framework every dialog of the uninstaller uses, in the same shape as the
// installer's (each program keeps its own copy): a factory passed as the creation parameter
// builds the dialog's handler when the dialog initialises; one shared dialog procedure finds
// the handler in the dialog's user-data slot and dispatches to it.
//
// No exception may unwind through the dialog procedure: one that a handler throws is carried
// (ErrorCarrier.h), the dialog ends with -1, and runModalDialog rethrows it where the modal
// loop returned.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace uninstall {

class UninstallDocument;

// The per-dialog object: created when the dialog initialises, deleted when it is destroyed.
class DialogHandler {
public:
    DialogHandler(UninstallDocument& document, HWND dialog)
        : document_(document), window_(dialog) {}
    virtual ~DialogHandler() = default;
    DialogHandler(const DialogHandler&) = delete;
    DialogHandler& operator=(const DialogHandler&) = delete;

    HWND window() const { return window_; }

    // True lets the system put the focus on the first control; a handler that sets the focus
    // itself returns false.
    virtual bool onInitDialog(HWND dialog) = 0;
    // WM_COMMAND, and every message from WM_USER up with the halves of its first parameter.
    // True when the command was handled; false leaves it to the default dialog handling.
    virtual bool onCommand(HWND dialog, unsigned id, unsigned code) = 0;
    virtual bool onNotify(HWND /*dialog*/, WPARAM /*w*/, LPARAM /*l*/) { return false; }
    // WM_DESTROY; the handler is freed right after.
    virtual void onDestroy(HWND /*dialog*/) {}
    virtual void onTimer(HWND /*dialog*/, UINT_PTR /*id*/) {}

protected:
    UninstallDocument& document() const { return document_; }
    void end(INT_PTR result) { ::EndDialog(window_, result); }
    void setText(int id, const std::string& text) { ::SetDlgItemTextA(window_, id, text.c_str()); }
    void enable(int id, bool on) { ::EnableWindow(::GetDlgItem(window_, id), on ? TRUE : FALSE); }
    void show(int id, bool on) { ::ShowWindow(::GetDlgItem(window_, id), on ? SW_SHOW : SW_HIDE); }

private:
    UninstallDocument& document_;
    HWND window_;
};

// Knows which handler class its dialog gets. Built on the stack of the code that opens the
// dialog and borrowed by the dialog for its lifetime.
class DialogFactory {
public:
    explicit DialogFactory(UninstallDocument& document) : document_(document) {}
    virtual ~DialogFactory() = default;
    // A new handler for dialog, owned by the caller.
    virtual std::unique_ptr<DialogHandler> createHandler(HWND dialog) const = 0;

protected:
    UninstallDocument& document() const { return document_; }

private:
    UninstallDocument& document_;
};

// The factory of one handler class; Handler is built as Handler(document, dialog).
template <class Handler>
class DialogFactoryFor : public DialogFactory {
public:
    using DialogFactory::DialogFactory;
    std::unique_ptr<DialogHandler> createHandler(HWND dialog) const override {
        return std::make_unique<Handler>(document(), dialog);
    }
};

// Runs the dialog template as a modal dialog owned by owner (may be null) and returns its
// result. An exception raised inside one of its handlers ends the dialog and is rethrown here;
// a dialog the system cannot create throws WinException "Can't create dialog", since the hidden
// main window would otherwise wait for a result that never comes.
INT_PTR runModalDialog(int templateId, HWND owner, const DialogFactory& factory);

// Moves dialog so that its window rectangle is centred in the desktop's, keeping its size,
// without activating it or changing the z-order.
void centreOnDesktop(HWND dialog);

}  // namespace uninstall
