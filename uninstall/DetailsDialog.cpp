// The details window.
#include "uninstall/DetailsDialog.h"

#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"

namespace uninstall {

bool DetailsDialog::onInitDialog(HWND dialog) {
    setCaption(document_.text(TXT_UN_DETAILS_TITLE));
    setText(IDOK, document_.text(TXT_UN_DETAILS_CLOSE));
    std::string list;
    for (const std::string& failure : document_.failures()) list += failure + "\r\n";
    setText(IDC_UN_DETAILS_LIST, list);
    centreOnDesktop(dialog);
    // The dialog manager would focus the list and select all of it; the close button is the
    // natural focus of a read-only list.
    ::PostMessageA(window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDOK)), TRUE);
    return true;
}

bool DetailsDialog::onCommand(HWND, unsigned id, unsigned) {
    if (id == IDOK) {
        end(IDOK);
        return true;
    }
    return id == IDCANCEL;
}

}  // namespace uninstall
