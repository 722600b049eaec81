// The dialog framework every dialog of the installer uses: a factory passed as the creation
// parameter builds the dialog's handler when the dialog initialises; one shared dialog
// procedure finds the handler in the dialog's user-data slot and dispatches to it.
#pragma once

#include <windows.h>

#include <memory>

class SetupConfig;

// The per-dialog object: created when the dialog initialises, deleted when it is destroyed.
class DialogHandler {
public:
    explicit DialogHandler(SetupConfig& config) : config_(config) {}
    virtual ~DialogHandler() = default;
    DialogHandler(const DialogHandler&) = delete;
    DialogHandler& operator=(const DialogHandler&) = delete;

    // True lets the system put the focus on the first control; a handler that sets the focus
    // itself returns false.
    virtual bool onInitDialog(HWND dialog) = 0;
    // True when the command was handled.
    virtual bool onCommand(HWND dialog, unsigned id, unsigned code) = 0;
    virtual bool onNotify(HWND /*dialog*/, WPARAM /*w*/, LPARAM /*l*/) { return false; }
    virtual void onDestroy(HWND /*dialog*/) {}
    virtual void onTimer(HWND /*dialog*/, UINT_PTR /*id*/) {}

protected:
    SetupConfig& config() const { return config_; }

private:
    SetupConfig& config_;
};

// Knows which handler class its dialog gets. Built on the stack of the code that opens the
// dialog and borrowed by the dialog for its lifetime.
class DialogFactory {
public:
    explicit DialogFactory(SetupConfig& config) : config_(config) {}
    virtual ~DialogFactory() = default;
    // A new handler for dialog, owned by the caller.
    virtual std::unique_ptr<DialogHandler> createHandler(HWND dialog) const = 0;

protected:
    SetupConfig& config() const { return config_; }

private:
    SetupConfig& config_;
};

// The factory of one handler class; Handler is built as Handler(config, dialog).
template <class Handler>
class DialogFactoryFor : public DialogFactory {
public:
    using DialogFactory::DialogFactory;
    std::unique_ptr<DialogHandler> createHandler(HWND dialog) const override {
        return std::make_unique<Handler>(config(), dialog);
    }
};

// Runs the dialog template as a modal dialog owned by owner (may be null) and returns its
// result. An exception raised inside one of its handlers ends the dialog and is rethrown here;
// a dialog the system cannot create throws WinException "Can't create dialog".
INT_PTR runModalDialog(int templateId, HWND owner, const DialogFactory& factory);

// Moves dialog so that its window rectangle is centred in the desktop's, keeping its size,
// without activating it or changing the z-order.
void centreOnDesktop(HWND dialog);
