// The details window.
#include "uninstall/DetailsDialog.h"

#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"

namespace uninstall {

void DetailsDialog::onInit() {
    ::SetWindowTextA(window(), document_.text(1400).c_str());
    setText(IDOK, document_.text(1401));
    std::string list;
    for (const std::string& failure : document_.failures()) list += failure + "\r\n";
    setText(IDC_UN_DETAILS_LIST, list);
    centre();
    // The dialog manager would focus the list and select all of it; the close button is the
    // natural focus of a read-only list.
    ::PostMessageA(window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(window(), IDOK)),
                   TRUE);
}

bool DetailsDialog::onCommand(int id, int) {
    if (id == IDOK) {
        end(IDOK);
        return true;
    }
    return id == IDCANCEL;
}

}  // namespace uninstall
