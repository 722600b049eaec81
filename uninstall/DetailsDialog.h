// The list of what the removal left in place.
#pragma once

#include "common/DialogHandler.h"

namespace uninstall {

class UninstallDocument;

// Only its close button ends it; Esc and the close box do nothing.
class DetailsDialog : public DialogHandler {
public:
    DetailsDialog(UninstallDocument& document, HWND dialog)
        : DialogHandler(dialog), document_(document) {}
    bool onInitDialog(HWND dialog) override;
    bool onCommand(HWND dialog, unsigned id, unsigned code) override;

private:
    UninstallDocument& document_;
};

}  // namespace uninstall
