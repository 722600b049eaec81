// The confirmation dialog.
#include "uninstall/ConfirmDialog.h"

#include "install/log/UninstallTexts.h"
#include "uninstall/TextTemplate.h"
#include "uninstall/TranslatedTexts.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"

namespace uninstall {

void ConfirmDialog::onInit() {
    ::SetWindowTextA(window(), document_.text(1101).c_str());
    setText(IDC_UN_TEXT, replaceFirst(document_.text(1102), "%1", document_.productName()));
    applyTranslatedTexts(
        window(), document_,
        {{IDC_UN_YES, uninstall_texts::kConfirmYes}, {IDC_UN_NO, uninstall_texts::kConfirmNo}});
    ::SendDlgItemMessageA(window(), IDC_UN_QUESTION_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_QUESTION)), 0);
    centre();
}

bool ConfirmDialog::onCommand(int id, int) {
    switch (id) {
    case IDC_UN_YES: end(CMD_UN_REMOVE); return true;
    case IDC_UN_NO:
    case IDCANCEL: end(CMD_UN_QUIT); return true;
    default: return false;
    }
}

}  // namespace uninstall
