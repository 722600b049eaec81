// The dialog framework every dialog of the installer and the uninstaller uses: a factory passed
// as the creation parameter builds the dialog's handler when the dialog initialises; one shared
// dialog procedure finds the handler in the dialog's user-data slot and dispatches to it.
//
// How the procedure answers, one rule for every dialog of both programs:
// - WM_INITDIALOG: the handler's onInitDialog answer. True lets the system put the focus on the
//   first control; a handler that sets the focus itself returns false, as the system asks.
//   Then the dialog's bitmap pictures, the template's and those the handler set, are scaled for
//   the screen's DPI (common/DialogPictures.h); at WM_DESTROY they are given back.
// - A handler's exception: carried (common/ErrorCarrier.h) and the dialog ended with -1, the
//   system's own "no result", which no command shares; the procedure answers false, so the
//   message still gets the dialog manager's default handling instead of a made-up answer (for a
//   colour request true would be taken for a brush). runModalDialog rethrows it where the modal
//   loop returned, before it looks at the result.
// - WM_DESTROY: onDestroy, then the handler is deleted and the slot cleared; the answer is
//   false, which leaves the dialog manager's own clean-up to it.
// - Owner-draw requests (WM_DRAWITEM, WM_MEASUREITEM) go to the control they name, and a static
//   control's colour request (WM_CTLCOLORSTATIC) to that control: a control that draws itself
//   (a subclassed picture) answers for itself; any other control's window procedure gives the
//   same default as the dialog would.
// - Private messages: every message from WM_USER (1024) up is first offered to onCommand with
//   the halves of its first parameter, once a handler exists; what it does not take goes on to
//   the default dialog handling.
//   The dialog manager's own DM_GETDEFID (1024, sent on every Enter) arrives there as id 0, so
//   no handler takes id 0.
// - Item helpers: handlers reach their controls through the helpers below, never by raw calls.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/DialogPictures.h"

// The per-dialog object: created when the dialog initialises, deleted when it is destroyed.
class DialogHandler {
public:
    explicit DialogHandler(HWND dialog) : window_(dialog) {}
    virtual ~DialogHandler() = default;
    DialogHandler(const DialogHandler&) = delete;
    DialogHandler& operator=(const DialogHandler&) = delete;

    HWND window() const { return window_; }
    // The dialog's pictures scaled for the screen; the dialog procedure's, not the handlers'.
    DialogPictures& pictures() { return pictures_; }

    // True lets the system put the focus on the first control; false when the handler set it.
    virtual bool onInitDialog(HWND dialog) = 0;
    // WM_COMMAND, and every message from WM_USER up with the halves of its first parameter.
    // True when the command was handled; false leaves it to the default dialog handling.
    virtual bool onCommand(HWND dialog, unsigned id, unsigned code) = 0;
    virtual bool onNotify(HWND /*dialog*/, WPARAM /*w*/, LPARAM /*l*/) { return false; }
    // WM_DESTROY; the handler is deleted right after.
    virtual void onDestroy(HWND /*dialog*/) {}
    virtual void onTimer(HWND /*dialog*/, UINT_PTR /*id*/) {}

protected:
    // The control with this id; nullptr when the template has none.
    HWND item(int id) const { return ::GetDlgItem(window_, id); }
    void setCaption(const std::string& text);
    void setText(int id, const std::string& text);
    // The control's text, at most maxLength characters.
    std::string text(int id, int maxLength) const;
    void enable(int id, bool on);
    void show(int id, bool on);
    void check(int id, bool on);
    bool checked(int id) const;
    void focus(int id);
    // Sends message to the control; its answer.
    LRESULT send(int id, UINT message, WPARAM w, LPARAM l) const;
    // Ends the modal dialog with result once the current message is handled.
    void end(INT_PTR result);

private:
    HWND window_;
    DialogPictures pictures_;
};

// Knows which handler class its dialog gets. Built on the stack of the code that opens the
// dialog and borrowed by the dialog for its lifetime.
class DialogFactory {
public:
    DialogFactory() = default;
    virtual ~DialogFactory() = default;
    DialogFactory(const DialogFactory&) = delete;
    DialogFactory& operator=(const DialogFactory&) = delete;
    // A new handler for dialog, owned by the caller.
    virtual std::unique_ptr<DialogHandler> createHandler(HWND dialog) const = 0;
};

// The factory of one handler class, built as Handler(subject, dialog): subject is what the
// dialog works on (the installer's configuration, the uninstaller's document), borrowed.
template <class Handler, class Subject>
class DialogFactoryFor : public DialogFactory {
public:
    explicit DialogFactoryFor(Subject& subject) : subject_(subject) {}
    std::unique_ptr<DialogHandler> createHandler(HWND dialog) const override {
        return std::make_unique<Handler>(subject_, dialog);
    }

private:
    Subject& subject_;
};

// Runs template templateId of module as a modal dialog owned by owner (may be null) on the
// calling thread and returns its result. An exception raised inside one of its handlers ends
// the dialog and is rethrown here; a dialog the system cannot create throws WinException
// "Can't create dialog", since its caller would otherwise wait for a result that never comes.
INT_PTR runModalDialog(HINSTANCE module, int templateId, HWND owner, const DialogFactory& factory);

// Moves dialog so that its window rectangle is centred in the desktop's, keeping its size,
// without activating it or changing the z-order.
void centreOnDesktop(HWND dialog);
