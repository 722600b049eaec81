// The confirmation dialog.
#include "uninstall/ConfirmDialog.h"

#include "install/log/UninstallTexts.h"
#include "uninstall/TextTemplate.h"
#include "uninstall/TranslatedTexts.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallIds.h"

namespace uninstall {

bool ConfirmDialog::onInitDialog(HWND dialog) {
    setCaption(document_.text(TXT_UN_CONFIRM_TITLE));
    // The product name takes the place of the first "%1" only; any later one stays as text.
    setText(IDC_UN_TEXT,
            replaceFirst(document_.text(TXT_UN_CONFIRM_QUESTION), "%1", document_.productName()));
    applyTranslatedTexts(
        window(), document_,
        {{IDC_UN_YES, uninstall_texts::kConfirmYes}, {IDC_UN_NO, uninstall_texts::kConfirmNo}});
    // A system icon loaded with a null instance is shared, so it needs no destroying when the
    // dialog ends.
    send(IDC_UN_QUESTION_ICON, STM_SETICON,
         reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_QUESTION)), 0);
    centreOnDesktop(dialog);
    return true;
}

// Nothing is removed here: the answer only becomes the dialog's result, for the code that opened
// it to act on.
bool ConfirmDialog::onCommand(HWND, unsigned id, unsigned) {
    switch (id) {
    case IDC_UN_YES: end(CMD_UN_REMOVE); return true;
    case IDC_UN_NO:
    case IDCANCEL: end(CMD_UN_QUIT); return true;
    default: return false;
    }
}

}  // namespace uninstall
