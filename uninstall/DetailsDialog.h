// The list of what the removal left in place.
#pragma once

#include "uninstall/DialogHandler.h"

namespace uninstall {

class UninstallDocument;

// Only its close button ends it; Esc and the close box do nothing.
class DetailsDialog : public DialogHandler {
public:
    explicit DetailsDialog(UninstallDocument& document) : document_(document) {}
    void onInit() override;
    bool onCommand(int id, int code) override;

private:
    UninstallDocument& document_;
};

}  // namespace uninstall
