// "Are you sure?": the first thing the relaunched uninstaller shows.
#pragma once

#include "uninstall/DialogHandler.h"

namespace uninstall {

class UninstallDocument;

// Ends with CMD_UN_REMOVE for "&Yes" and CMD_UN_QUIT for "&No", Esc and the close box.
class ConfirmDialog : public DialogHandler {
public:
    explicit ConfirmDialog(UninstallDocument& document) : document_(document) {}
    void onInit() override;
    bool onCommand(int id, int code) override;

private:
    UninstallDocument& document_;
};

}  // namespace uninstall
