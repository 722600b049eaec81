// "Are you sure?": the first thing the relaunched uninstaller shows.
#pragma once

#include "common/DialogHandler.h"

namespace uninstall {

class UninstallDocument;

// Ends with CMD_UN_REMOVE for "&Yes" and CMD_UN_QUIT for "&No", Esc and the close box.
class ConfirmDialog : public DialogHandler {
public:
    ConfirmDialog(UninstallDocument& document, HWND dialog)
        : DialogHandler(dialog), document_(document) {}
    bool onInitDialog(HWND dialog) override;
    bool onCommand(HWND dialog, unsigned id, unsigned code) override;

private:
    UninstallDocument& document_;
};

}  // namespace uninstall
